// Packets per second through DispatchYmsg: a long stream of room-message
// packets cut into random read sizes, each read put behind what the last
// one left over (as the socket reader does), with empty handlers.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "../support/null_dispatch_view.h"
#include "protocol/dispatch/dispatcher.h"
#include "protocol/packet_builders.h"

namespace {

struct Stream {
  std::string bytes;
  std::vector<std::size_t> reads;
  std::size_t packets = 0;
};

Stream MakeStream(std::size_t max_read) {
  zorbit::PacketContext ctx;
  ctx.mode = zorbit::ConnectionMode::kYmsg;
  ctx.own_id = "someone";
  std::mt19937 rng(5);
  Stream s;
  for (int i = 0; i < 20000; ++i) {
    const std::string line = "<font face=\"Arial\">line number " + std::to_string(i) +
                             std::string(rng() % 80, 'x');
    s.bytes += zorbit::BuildRoomMessageYmsgForm(ctx, "Lobby:1", line, "1");
    ++s.packets;
  }
  for (std::size_t n = 0; n < s.bytes.size();) {
    s.reads.push_back(1 + rng() % max_read);
    n += s.reads.back();
  }
  return s;
}

void BM_DispatchYmsg(benchmark::State& state) {
  const Stream s = MakeStream(static_cast<std::size_t>(state.range(0)));
  zorbit::bench::NullDispatchView view;
  zorbit::Dispatcher dispatcher(view);
  std::size_t handled = 0;
  dispatcher.SetSlot(zorbit::HandlerSlot::kRoomLine, [&handled](std::string_view p) {
    benchmark::DoNotOptimize(p.data());
    ++handled;
  });
  std::string pending, b;
  for (auto _ : state) {
    std::size_t at = 0;
    for (const std::size_t n : s.reads) {
      const std::size_t take = std::min(n, s.bytes.size() - at);
      b.assign(pending);
      b.append(s.bytes, at, take);
      at += take;
      dispatcher.DispatchYmsg(b, pending);
    }
  }
  if (handled != state.iterations() * s.packets) state.SkipWithError("packets were lost");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * s.packets));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}
// Largest read size: small reads (many partial packets) up to whole windows.
BENCHMARK(BM_DispatchYmsg)->Arg(64)->Arg(1460)->Arg(16384)->Unit(benchmark::kMillisecond);

}  // namespace
