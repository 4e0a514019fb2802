// Evaluations per second of the calculator: a 10 KB chain of the four
// operators ("1+2*3-4/5+6*7-...") and a short expression with functions,
// brackets and a power, as typed after "/calc".
#include <benchmark/benchmark.h>

#include <string>

#include "commands/calculator.h"

namespace zorbit {
namespace {

std::string LongExpression(std::size_t bytes) {
  const char ops[] = {'+', '*', '-', '/'};
  std::string text = "1";
  for (int i = 0; text.size() < bytes; ++i) {
    text += ops[i % 4];
    text += std::to_string(i % 9 + 2);
  }
  return text;
}

void BM_EvaluateLongExpression(benchmark::State& state) {
  const std::string text = LongExpression(10 * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateExpression(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EvaluateLongExpression);

void BM_EvaluateShortExpression(benchmark::State& state) {
  const std::string text = "sqrt(16) + 2^0.5 * sin(pi/4) - fact5 / 3";
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateExpression(text));
}
BENCHMARK(BM_EvaluateShortExpression);

}  // namespace
}  // namespace zorbit
