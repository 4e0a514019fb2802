// A 1 MB room directory answer body, parsed and put into the "Room
// Lists..." window's list (offscreen), as the client does when a fetch
// comes back:
//  - BM_ParseRoomFeed: a room feed of about 19,000 lines of three
//    instances each (about 57,000 entries), parsed only;
//  - BM_ParseAndListRoomFeed: the same, then listed in the window;
//  - BM_ParseAndListCategories: a 1 MB category feed (about 38,000
//    categories), parsed and listed.
#include <benchmark/benchmark.h>

#include <QListWidget>

#include <string>
#include <vector>

#include "presence/room_lists/room_directory.h"
#include "presence/ui/room_list_windows.h"

namespace {

using namespace zorbit;

constexpr std::size_t kBodyBytes = 1u << 20;

std::string RoomFeed() {
  std::string body;
  for (int i = 0; body.size() < kBodyBytes; ++i) {
    if (i == 15000) body += "PRIVATE_ROOMS\n";
    body += std::to_string(1600326591 + i) + "\tRoom number " + std::to_string(i) + "\t\t0\t1:12:3,2:40:0,3:5:1\n";
  }
  return body;
}

std::string CategoryFeed() {
  std::string body;
  for (int i = 0; body.size() < kBodyBytes; ++i) {
    body += std::to_string(1600000000 + i) + "\t" + std::to_string(1 + i % 5) + "\tCategory " + std::to_string(i) + "\n";
  }
  return body;
}

std::vector<std::string> Texts(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const auto& e : entries) out.push_back(e.text);
  return out;
}

void BM_ParseRoomFeed(benchmark::State& state) {
  const std::string body = RoomFeed();
  std::size_t entries = 0;
  for (auto _ : state) {
    const auto parsed = ParseRoomList(body);
    entries = parsed.size();
    benchmark::DoNotOptimize(parsed.data());
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseRoomFeed)->Unit(benchmark::kMillisecond);

void BM_ParseAndListRoomFeed(benchmark::State& state) {
  const std::string body = RoomFeed();
  RoomListsWindow window;
  window.show();
  for (auto _ : state) {
    window.SetRooms(Texts(ParseRoomList(body)));
    benchmark::DoNotOptimize(window.Rooms().count());
  }
  state.counters["entries"] = static_cast<double>(window.Rooms().count());
}
BENCHMARK(BM_ParseAndListRoomFeed)->Unit(benchmark::kMillisecond);

void BM_ParseAndListCategories(benchmark::State& state) {
  const std::string body = CategoryFeed();
  RoomListsWindow window;
  window.show();
  for (auto _ : state) {
    window.SetCategories(Texts(ParseRoomCategories(body)));
    benchmark::DoNotOptimize(window.Categories().count());
  }
  state.counters["entries"] = static_cast<double>(window.Categories().count());
}
BENCHMARK(BM_ParseAndListCategories)->Unit(benchmark::kMillisecond);

}  // namespace
