// The buddy packets of a hostile or very large list, one packet each:
//  - BM_PresenceList: a presence list (service 1) that fills a packet
//    (about 64 KiB, 2,500 groups), read and taken into OnlineBuddies the
//    way the session does, in one pass.
//  - BM_PresenceListByGroups: the same packet read as a re-walk that cuts
//    one group off the front and searches the rest again (FieldGroup) per
//    buddy: quadratic, kept here for comparison.
//  - BM_BuddyListText: a 64 KiB key 87 text (three groups, about 7,000
//    ids, of which the first 5,000 are taken) parsed and sorted into the
//    friends list.
#include <benchmark/benchmark.h>

#include <string>

#include "presence/buddies/buddy_packets.h"
#include "presence/buddies/online_buddies.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"
#include "state/sorted_list.h"

namespace {

using namespace zorbit;

std::string FullPresencePacket(int* groups) {
  YmsgWriter w(kV12, YmsgService::kBuddiesOnline, kStatusZero, std::string(4, '\0'), 65535);
  w.Pair("0", "me").Pair("1", "me").Pair("8", "4000");
  int n = 0;
  std::string out;
  for (;; ++n) {
    YmsgWriter probe = w;
    probe.Pair("7", "bud" + std::to_string(n)).Pair("10", "0").Pair("13", "1");
    std::string whole = YmsgWriter(probe).Finish();
    if (whole.empty()) break;
    w = probe;
    out = std::move(whole);
  }
  *groups = n;
  return out;
}

void BM_PresenceList(benchmark::State& state) {
  int groups = 0;
  const std::string packet = FullPresencePacket(&groups);
  for (auto _ : state) {
    OnlineBuddies online;
    const PresenceReport report = ReadPresence(packet, false);
    for (const std::string& id : report.ids) online.Add(id);
    benchmark::DoNotOptimize(online.size());
  }
  state.counters["bytes"] = static_cast<double>(packet.size());
  state.counters["groups"] = groups;
}
BENCHMARK(BM_PresenceList)->Unit(benchmark::kMillisecond);

void BM_PresenceListByGroups(benchmark::State& state) {
  int groups = 0;
  const std::string packet = FullPresencePacket(&groups);
  for (auto _ : state) {
    std::string payload = YmsgPrefixedPayload(packet);
    int found = 0;
    const std::string seven = std::string(kFieldSep) + "7";
    while (payload.find(seven) != std::string::npos) {
      const std::string group = FieldGroup(payload, "7", "13");
      const std::size_t at = payload.find(group.substr(kFieldSep.size()));
      const std::string id = FindField(group, "7");
      if (!id.empty()) ++found;
      if (at == std::string::npos) break;
      payload.erase(0, std::min(payload.size(), at + group.size() - kFieldSep.size() + 3));
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["bytes"] = static_cast<double>(packet.size());
}
BENCHMARK(BM_PresenceListByGroups)->Unit(benchmark::kMillisecond);

void BM_BuddyListText(benchmark::State& state) {
  std::string text;
  for (int g = 0; text.size() < 64 * 1024 - 64; ++g) {
    text += "Group" + std::to_string(g % 3) + ":";
    for (int i = 0; i < 3000 && text.size() < 64 * 1024 - 64; ++i) text += "pal" + std::to_string(g * 3000 + i) + ",";
    text += "\n";
  }
  for (auto _ : state) {
    const SortedList friends(ParseBuddyListText(text));
    benchmark::DoNotOptimize(friends.size());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["ids"] = static_cast<double>(ParseBuddyListText(text).size());
}
BENCHMARK(BM_BuddyListText)->Unit(benchmark::kMillisecond);

}  // namespace
