// Room-message packets built per second and FindField look-ups per second
// on a realistic (about 200-byte) room packet.
#include <benchmark/benchmark.h>

#include <string>

#include "protocol/packet_builders.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

// A composed room line: font tag, style codes, text and the client marker.
const std::string kLine =
    "<font face=\"Verdana\" size=\"10\">\x1b[1m\x1b[#3366ff"
    "mhey everyone, anyone seen the new patch notes yet?\x1b[0m"
    "<font ZRBT visagio_cat><font ltime 45271.6834722222>";

PacketContext RoomContext(ConnectionMode mode) {
  PacketContext ctx;
  ctx.mode = mode;
  ctx.own_id = "night_owl_1987";
  ctx.session.TakeFromYmsg(std::string("YMSG") + std::string(12, '\0') +
                           "\x11\x22\x33\x44");
  return ctx;
}

void BM_BuildRoomMessage(benchmark::State& state) {
  const PacketContext ctx = RoomContext(static_cast<ConnectionMode>(state.range(0)));
  const std::string room = "Programming:3";
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string packet = BuildRoomMessage(ctx, room, kLine, "1");
    bytes += packet.size();
    benchmark::DoNotOptimize(packet);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["packet_bytes"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildRoomMessage)
    ->Arg(static_cast<int>(ConnectionMode::kYmsg))
    ->Arg(static_cast<int>(ConnectionMode::kDhtml))
    ->ArgName("mode");

// A received room line as the handler reads it: header dropped, one
// separator in front.
std::string ReceivedRoomFields() {
  const std::string packet =
      YmsgWriter(kV8, YmsgService::kRoomMessage, kStatusZero,
                 "\x11\x22\x33\x44", 200)
          .Pair("104", "Programming:3")
          .Pair("109", "night_owl_1987")
          .Pair("117", kLine)
          .Pair("124", "1")
          .Finish();
  return YmsgPrefixedPayload(packet);
}

// Each iteration looks up the four keys of a room line.
void BM_FindField4Keys(benchmark::State& state) {
  const std::string fields = ReceivedRoomFields();
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindField(fields, "104"));
    benchmark::DoNotOptimize(FindField(fields, "109"));
    benchmark::DoNotOptimize(FindField(fields, "117"));
    benchmark::DoNotOptimize(FindField(fields, "124"));
  }
  state.SetItemsProcessed(state.iterations() * 4);
  state.counters["packet_bytes"] = static_cast<double>(fields.size());
}
BENCHMARK(BM_FindField4Keys);

// The same look-ups without copying the values.
void BM_FindFieldView4Keys(benchmark::State& state) {
  const std::string fields = ReceivedRoomFields();
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindFieldView(fields, "104"));
    benchmark::DoNotOptimize(FindFieldView(fields, "109"));
    benchmark::DoNotOptimize(FindFieldView(fields, "117"));
    benchmark::DoNotOptimize(FindFieldView(fields, "124"));
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_FindFieldView4Keys);

}  // namespace
}  // namespace zorbit
