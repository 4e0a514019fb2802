// The automations' costs:
//   BM_OnRoomMessage64K      a friend's 64 KiB line through the automatic
//                            replies (both reply options on), no match and
//                            a match at the end
//   BM_ApplyPersonality      one outgoing line through a 2,000-entry
//                            personality (a chat-sized line, a 4 KiB line)
//   BM_JoinBurstWithGreetings 100 friends entering with greetings on, the
//                            client root composed as `zorbit` composes it,
//                            after N room lines were shown: the time must
//                            not grow with N (the "wb" test is a hash of
//                            the speakers, not a scan of the display)
#include <benchmark/benchmark.h>


#include <memory>

#include "automation/auto_replies.h"
#include "automation/personality.h"
#include "chat_text/recording_display.h"
#include "commands/command_texts.h"
#include "shell/root/client_root.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

void BM_OnRoomMessage64K(benchmark::State& state) {
  std::int64_t now = 0;
  AutoReplies replies([&now] { return now; });
  replies.SetOptions({.replyWb = true, .replyHi = true, .spyOn = true, .spyAllFriends = true});
  AutoReplyPeople people;
  people.ownId = "bob_smith";
  people.isFriend = [](const std::string&) { return true; };
  people.greetingName = [](const std::string& id) { return GreetingName(id); };
  people.spyTicked = [](const std::string&) { return false; };
  std::string line(64 * 1024, 'x');
  for (std::size_t i = 0; i < line.size(); i += 7) line[i] = ' ';
  if (state.range(0)) line.replace(line.size() - 12, 12, " hi smith ok");
  for (auto _ : state) {
    now += AutoReplies::kCooldownMs;  // every call may reply
    benchmark::DoNotOptimize(replies.OnRoomMessage("jane", line, people));
  }
}
BENCHMARK(BM_OnRoomMessage64K)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ApplyPersonality(benchmark::State& state) {
  std::string file;
  for (int i = 0; i < 1999; ++i) file += "word" + std::to_string(i) + " and more|w" + std::to_string(i) + "\n";
  file += "how are you|hru\n";
  Personality p;
  p.LoadText(file);
  p.SetLoaded(true);
  std::string line = "hey there how are you doing today, word12 and more of the usual chatter about nothing";
  while (line.size() < static_cast<std::size_t>(state.range(0))) line += " how are you word7 and more";
  for (auto _ : state) benchmark::DoNotOptimize(p.Apply(line));
  state.counters["bytes"] = static_cast<double>(line.size());
}
BENCHMARK(BM_ApplyPersonality)->Arg(80)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_JoinBurstWithGreetings(benchmark::State& state) {
  SettingsHub hub;
  hub.settings().greetBuddyOnEnter = true;
  hub.settings().wbBuddies = true;
  hub.settings().userName = "demo";
  for (int i = 0; i < 100; ++i) hub.lists().localFriends.Add("friend_" + std::to_string(i));
  testing::RecordingDisplay display;
  ClientRoot root(hub, display);
  const int lines = static_cast<int>(state.range(0));
  for (int i = 0; i < lines; ++i) {
    IncomingLine line;
    line.sender = "talker_" + std::to_string(i % 50);
    line.place = "Room:1";
    line.text = "line number " + std::to_string(i) + " of the room's chatter";
    root.incoming().Run(line);
  }
  root.display().FlushPending();
  // Every round is a new burst: the greetings' cooldown has passed.
  std::int64_t now = 0;
  root.automation().SetClock([&now] { return now; });
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) root.automation().OnFriendEnters("friend_" + std::to_string(i));
    now += AutoReplies::kCooldownMs;
  }
  state.counters["joins"] = benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JoinBurstWithGreetings)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorbit
