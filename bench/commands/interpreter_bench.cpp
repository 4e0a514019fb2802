// A pasted 100 KB line through the command interpreter with every typed
// command registered: a line that is no command comes back whole; one that
// is ("/join" of a long name) hands its argument to its handler.
#include <benchmark/benchmark.h>

#include <string>

#include "state/command_registry.h"
#include "state/typed_commands.h"

namespace zorbit {
namespace {

CommandRegistry FullRegistry(std::string& last) {
  CommandRegistry registry;
  for (const TypedCommand& row : TypedCommands())
    registry.Add({std::string(row.word), [&last](const CommandCall& call) { last = call.args; }});
  return registry;
}

void BM_RunCommandLinePlain100K(benchmark::State& state) {
  std::string last;
  const CommandRegistry registry = FullRegistry(last);
  std::string line;
  while (line.size() < 100 * 1024) line += "pasted words from somewhere else ";
  for (auto _ : state) benchmark::DoNotOptimize(registry.RunCommandLine(line));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_RunCommandLinePlain100K);

void BM_RunCommandLineCommand100K(benchmark::State& state) {
  std::string last;
  const CommandRegistry registry = FullRegistry(last);
  std::string line = "/join ";
  while (line.size() < 100 * 1024) line += "Room:1 ";
  for (auto _ : state) benchmark::DoNotOptimize(registry.RunCommandLine(line));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_RunCommandLineCommand100K);

}  // namespace
}  // namespace zorbit
