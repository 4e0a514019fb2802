// Speed of the room session with the real user list widget (offscreen):
// entering a room of 1,000 occupants, then 10,000 join and leave events.
// Targets: the room entry under 50 ms, each event under 0.1 ms on average.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "presence/room/room_session.h"
#include "presence/ui/user_list_panel.h"
#include "protocol/ymsg_fields.h"
#include "protocol/ymsg_header.h"

namespace zorbit {
namespace {

// The main window's part of the view: the user-list calls go to the panel,
// the rest is dropped.
class PanelView : public RoomView {
 public:
  explicit PanelView(UserListPanel& panel) : panel_(panel) {}
  void ChatWrite(const std::string&, ChatStyle) override {}
  void ChatNewLine() override {}
  void ChatLine(const std::string&) override {}
  void ChatScrollToEnd() override {}
  void SetStatusText(const std::string&, StatusTone) override {}
  void SetCaption(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  void ShowMessage(const std::string&) override {}
  void SetExpDetail(const std::string&, const std::string&) override {}
  void SetLoginRoomBox(const std::string&) override {}
  void UserListClear() override { panel_.Clear(); }
  void UserListAdd(UserListId l, const std::string& n) override { panel_.Add(l, n); }
  void UserListRemove(UserListId l, const std::string& n) override { panel_.Remove(l, n); }
  void UserListSetHeader(const std::string& t) override { panel_.SetHeader(t); }
  void UserListUpdateItem(const std::string& n) override { panel_.UpdateItem(n); }
  void UserStatsClear() override {}
  void UserStatsRemove(const std::string&) override {}

 private:
  UserListPanel& panel_;
};

class NullSender : public RoomSender {
 public:
  PacketContext Context() const override { return {ConnectionMode::kYmsg, "me", {}}; }
  void SendPacket(const std::string&) override {}
};

std::string Packet(YmsgService service,
                   const std::vector<std::pair<std::string, std::string>>& pairs) {
  YmsgWriter w(kV8, service, kStatusZero, std::string(4, '\0'), 32 * 1024);
  for (const auto& [k, v] : pairs) w.Pair(k, v);
  return w.Finish();
}

std::string EnteredPacket(int occupants) {
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"104", "Bench:1"}, {"105", "topic"}, {"108", "1000"}, {"126", "1"}, {"129", "2"}};
  const char* attrs[] = {"33792", "1104", "66576", "1024"};
  for (int i = 0; i < occupants; ++i) {
    pairs.push_back({"109", "user" + std::to_string((i * 7919) % occupants)});
    pairs.push_back({"113", attrs[i % 4]});
  }
  return Packet(YmsgService::kJoinRoom, pairs);
}

struct Fixture {
  Fixture() : view(panel), session(view, sender, lists) {
    panel.AttachSession(&session);
    panel.resize(180, 700);
    panel.show();
    QApplication::processEvents();
  }
  UserListPanel panel;
  PanelView view;
  NullSender sender;
  ListsModel lists;
  RoomSession session;
};

void BM_EnterRoom1000(benchmark::State& state) {
  Fixture f;
  const std::string packet = EnteredPacket(1000);
  for (auto _ : state) {
    f.session.HandleYmsgRoom(packet);
    QApplication::processEvents();  // layout and paint of the list
  }
  if (f.panel.ListBox1().model().size() != 1000) state.SkipWithError("list not filled");
}
BENCHMARK(BM_EnterRoom1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// 5,000 joins of new users, each followed by the leave of an occupant, so
// the room stays at 1,000. The event loop runs (layout and repaint of the
// list) after every `paint_every` events: 1 is the worst case of one packet
// per socket read; in a busy room a read carries several packets and Qt
// paints once per loop pass.
void JoinLeave(benchmark::State& state, int paint_every) {
  Fixture f;
  f.session.HandleYmsgRoom(EnteredPacket(1000));
  QApplication::processEvents();
  std::vector<std::string> events;
  for (int i = 0; i < 5000; ++i) {
    events.push_back(Packet(YmsgService::kJoinRoom,
                            {{"104", "Bench:1"}, {"109", "j" + std::to_string(i * 31 % 5000)},
                             {"141", "N"}, {"142", "L"}, {"110", "30"}, {"113", "33792"}}));
    const std::string leaver =
        i < 1000 ? "user" + std::to_string(i) : "j" + std::to_string((i - 1000) * 31 % 5000);
    events.push_back(Packet(YmsgService::kLeaveRoom, {{"109", leaver}}));
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (i % 2 == 0)
        f.session.HandleYmsgRoom(events[i]);
      else
        f.session.HandleYmsgUserLeft(events[i]);
      if (paint_every > 0 && i % static_cast<std::size_t>(paint_every) == 0)
        QApplication::processEvents();
    }
    QApplication::processEvents();
  }
  state.counters["per_event"] = benchmark::Counter(
      static_cast<double>(events.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (f.session.state().UserCount != 1000) state.SkipWithError("room size drifted");
}

void BM_JoinLeave10000_PaintEach(benchmark::State& s) { JoinLeave(s, 1); }
void BM_JoinLeave10000_PaintEvery10(benchmark::State& s) { JoinLeave(s, 10); }
void BM_JoinLeave10000_PaintAtEnd(benchmark::State& s) { JoinLeave(s, 0); }
BENCHMARK(BM_JoinLeave10000_PaintEach)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JoinLeave10000_PaintEvery10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_JoinLeave10000_PaintAtEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zorbit
