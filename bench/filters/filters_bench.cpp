// The checks of incoming room lines as the pipeline runs them, at "Flood -
// Super High" with the options of the anti-boot preset: full rings of
// remembered posts, a full smart filter buffer, a room of 120 users.
// Every check runs on every line, whatever the earlier ones said, so the
// figure is the cost of a line that passes them all.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "chat_text/smiley_source.h"
#include "filters/clone_scan.h"
#include "filters/enter_leave_filter.h"
#include "filters/filter_options.h"
#include "filters/filter_text.h"
#include "filters/flood_check.h"
#include "filters/repeat_check.h"
#include "filters/similarity.h"
#include "filters/smart_filter.h"
#include "filters/word_filters.h"
#include "presence/room/user_record.h"

namespace {

using namespace zorbit;

// A smiley table of the usual shape: a few dozen two- to four-character
// codes, looked up by their first character.
class BenchSmileys : public SmileySource {
 public:
  BenchSmileys() {
    for (const char* code : {":)", ":(", ";)", ":D", ";;)", ">:D<", ":-/", ":x", ":\">", ":P",
                             ":-*", "=((", ":-O", "X(", ":>", "B-)", ":-S", "#:-S", ">:)",
                             ":((", ":))", ":|", "/:)", "=))", "O:-)", ":-B", "=;", ":-c",
                             ":)]", "~X(", ":-h", ":-t", "8->", "I-)", "8-|", "L-)", ":-&",
                             ":-$", "[-(", ":O)", "8-}", "<:-P", "(:|", "=P~", ":-?", "#-o",
                             "=D>", ":-SS", "@-)", ":^o", ":-w", ":-<", ">:P", "<):)", ":@)"})
      byFirst_[static_cast<unsigned char>(code[0])].emplace_back(code);
  }
  std::size_t MatchAt(std::string_view text, std::size_t pos) const override {
    const auto& codes = byFirst_[static_cast<unsigned char>(text[pos])];
    std::size_t best = 0;
    for (const std::string& c : codes)
      if (c.size() > best && text.substr(pos, c.size()) == c) best = c.size();
    return best;
  }
  std::string PictureRtf(std::string_view) override { return {}; }

 private:
  std::vector<std::string> byFirst_[256];
};

const char* const kWords[] = {
    "the",  "room",   "is",    "quiet", "tonight", "anyone", "from",  "london", "here",
    "lol",  "brb",    "coffee", "who",  "wants",   "to",     "play",  "music",  "what",
    "are",  "you",    "doing", "hello", "everyone", "how",   "it",    "going",  "nice",
    "day",  "weather", "rain", "again", ":)",      "ok",     "cool",  "see",    "my",
    "pics", "later",  "back",  "in",    "a",       "minute", "sorry", "late",   "work"};

std::string MakeLine(std::mt19937& rng, std::size_t length) {
  std::string s;
  while (s.size() < length) {
    if (!s.empty()) s += ' ';
    s += kWords[rng() % std::size(kWords)];
    if (rng() % 7 == 0) s += std::to_string(rng() % 100);
  }
  s.resize(length);
  return s;
}

FilterOptions PresetOptions() {
  FilterOptions o;
  o.floodLevel = FloodLevel::kSuperHigh;
  o.numberFilter = true;
  o.forbiddenWords = "buy now,free money, casino ,,viagra";
  // The smiley limit is off here as in the preset; its cost is the smiley
  // table's (BM_SmileyCount).
  o.postsRemembered = 10;
  o.smartFilter = true;
  o.smartCount = 50;
  o.smartBufferSize = 100;
  o.clientIgnore = true;
  o.swearFilter = true;
  return o;
}

// The state of a busy room.
struct Room {
  Room() : rng(11) {
    for (int i = 0; i < 120; ++i) {
      ids.push_back("chatter_" + std::to_string(i * 7919 % 1000) + (i % 3 ? "x" : "_uk"));
      TUserData2 u;
      u.name = ids.back();
      for (int p = 0; p < 10; ++p)
        RepeatCheckBlocks(u, MakeLine(rng, 180 + rng() % 40), 10, 85, nullptr);
      users.push_back(u);
    }
    for (int i = 0; i < 101; ++i) smart.Insert(MakeLine(rng, 180 + rng() % 40), 100);
    for (int i = 0; i < 50; ++i) {
      memory.Enter(ids[static_cast<std::size_t>(i)], "me", false, 50, nullptr);
      memory.Leave(ids[static_cast<std::size_t>(i + 50)], "me", false, 50, nullptr);
    }
    for (int i = 0; i < 64; ++i) lines.push_back(MakeLine(rng, 200));
  }
  std::mt19937 rng;
  std::vector<std::string> ids;
  std::vector<TUserData2> users;
  SmartFilterBuffer smart;
  EnterLeaveMemory memory;
  RepeatChecker repeats;
  std::vector<std::string> lines;
  BenchSmileys smileys;
};

// All checks of one line; returns how many blocked.
int RunChecks(Room& room, TUserData2& sender, const std::string& plain, std::string decoded,
              std::string_view last_shown, const FilterOptions& o, double now) {
  int blocked = 0;
  double match = 0;
  const FloodContext ctx{false, last_shown, &room.smileys, &match};
  if (o.ignoreForbidden) blocked += !FindForbiddenWords(plain, o.forbiddenWords).empty();
  blocked += FloodCheckBlocks(plain, ctx, o);
  blocked += !MatchClientTag("yahoo messenger", o.clientIgnoreList).empty();
  blocked += SwearFilterRoom(decoded);
  blocked += room.repeats.Check(sender, plain, o.postsRemembered, o.repeatPercent, &match, now);
  blocked += room.smart.Blocks(filters::LowerText(plain), o.clonePercent, &match);
  blocked += room.memory.InBoth(sender.name);
  benchmark::DoNotOptimize(decoded);
  return blocked;
}

// `read_clock`: the last post time is read from the clock for every line
// (NowAsDateTime), otherwise one time read before is used.
void RoomLineAllChecks(benchmark::State& state, bool read_clock) {
  Room room;
  const FilterOptions o = PresetOptions();
  const double now = NowAsDateTime();
  std::size_t i = 0;
  std::int64_t blocked = 0;
  for (auto _ : state) {
    const std::string& line = room.lines[i % room.lines.size()];
    const std::string& last = room.lines[(i + 1) % room.lines.size()];
    blocked += RunChecks(room, room.users[i % room.users.size()], line, line, last, o,
                         read_clock ? NowAsDateTime() : now);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["blocks/line"] =
      static_cast<double>(blocked) / static_cast<double>(state.iterations());
}
void BM_RoomLineAllChecks(benchmark::State& state) { RoomLineAllChecks(state, false); }
BENCHMARK(BM_RoomLineAllChecks);
void BM_RoomLineAllChecksReadingClock(benchmark::State& state) { RoomLineAllChecks(state, true); }
BENCHMARK(BM_RoomLineAllChecksReadingClock);

// One 64 KiB line of each shape through all checks.
enum Shape { kWordsShape, kOneByte, kLongFirstWord, kSmileys, kSwearing };

std::string BigLine(Shape shape) {
  std::mt19937 rng(5);
  switch (shape) {
    case kWordsShape:
      return MakeLine(rng, 65536);
    case kOneByte:
      return std::string(65536, 'a');
    case kLongFirstWord: {
      std::string word;
      while (word.size() < 30000) word += static_cast<char>('a' + rng() % 26);
      return word + " " + word.substr(0, 29999) + "!" + MakeLine(rng, 5534);
    }
    case kSmileys: {
      std::string s;
      while (s.size() < 65536) s += ":-SS";
      return s;
    }
    case kSwearing: {
      std::string s;
      while (s.size() < 65536) s += "shitfuck ";
      return s.substr(0, 65536);
    }
  }
  return {};
}

void BM_Line64KiB(benchmark::State& state) {
  Room room;
  const FilterOptions o = PresetOptions();
  const std::string line = BigLine(static_cast<Shape>(state.range(0)));
  const std::string last = BigLine(kWordsShape);
  TUserData2& sender = room.users[3];
  const double now = NowAsDateTime();
  for (auto _ : state) benchmark::DoNotOptimize(RunChecks(room, sender, line, line, last, o, now));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(line.size()));
}
BENCHMARK(BM_Line64KiB)
    ->ArgName("shape")
    ->DenseRange(kWordsShape, kSwearing)
    ->Unit(benchmark::kMillisecond);

// The worst the smart filter meets: its buffer full of 64 KiB lines that
// hold the bytes of the new line and `extra` more (so only the containment
// search can tell them apart); 9000 more is about as many as can still
// match above 85%.
void BM_SmartFilterFullOf64KiB(benchmark::State& state) {
  const auto extra = static_cast<std::size_t>(state.range(0));
  std::mt19937 rng(9);
  std::string base;
  while (base.size() < 65536 - extra) base += static_cast<char>('a' + rng() % 26);
  SmartFilterBuffer smart;
  for (int i = 0; i < 101; ++i) {
    std::string t = base + std::string(extra, 'q');
    std::shuffle(t.begin(), t.end(), rng);
    smart.Insert(t, 100);
  }
  for (auto _ : state) benchmark::DoNotOptimize(smart.Blocks(base, 85, nullptr));
}
BENCHMARK(BM_SmartFilterFullOf64KiB)->ArgName("extra")->Arg(1)->Arg(9000)->Unit(benchmark::kMillisecond);

// One user entering a room of 120: the enter memory, the clone filter
// against the previous joiner (ids of 255 characters), the clone scan and
// the id match.
void BM_RoomEntry(benchmark::State& state) {
  Room room;
  const FilterOptions o = PresetOptions();
  const std::string previous = "spammer_" + std::string(247, 'q');
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string newcomer = "spammer-" + std::to_string(i++ % 1000) + std::string(240, 'r');
    std::string report;
    bool blocked = room.memory.Enter(newcomer, "me", false, o.smartCount, &report);
    if (!blocked) blocked = CloneFilterBlocks(previous, newcomer, 60, true, &report);
    benchmark::DoNotOptimize(blocked);
    benchmark::DoNotOptimize(FindClone(newcomer, room.ids, o.clonePercent));
    benchmark::DoNotOptimize(IdMatches(newcomer, "bot,spam,,xxx"));
  }
  state.counters["joins/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoomEntry)->Unit(benchmark::kMicrosecond);

// Each check alone on the lines of BM_RoomLineAllChecks, to show where the
// time of a line goes.
enum Check { kFlood, kRepeat, kRepeatKeptCounts, kSmart, kSwear, kInBoth, kSmileyCount, kSimilarity };

void BM_OneCheck(benchmark::State& state) {
  Room room;
  const FilterOptions o = PresetOptions();
  const auto check = static_cast<Check>(state.range(0));
  const double now = NowAsDateTime();
  std::size_t i = 0;
  double match = 0;
  for (auto _ : state) {
    const std::string& line = room.lines[i % room.lines.size()];
    const std::string& last = room.lines[(i + 1) % room.lines.size()];
    TUserData2& sender = room.users[i % room.users.size()];
    ++i;
    switch (check) {
      case kFlood:
        benchmark::DoNotOptimize(
            FloodCheckBlocks(line, FloodContext{false, last, &room.smileys, &match}, o));
        break;
      case kRepeat:
        benchmark::DoNotOptimize(RepeatCheckBlocks(sender, line, 10, 85, &match, now));
        break;
      case kRepeatKeptCounts:
        benchmark::DoNotOptimize(room.repeats.Check(sender, line, 10, 85, &match, now));
        break;
      case kSmart:
        benchmark::DoNotOptimize(room.smart.Blocks(line, 85, &match));
        break;
      case kSwear: {
        std::string decoded = line;
        benchmark::DoNotOptimize(SwearFilterRoom(decoded));
        break;
      }
      case kInBoth:
        benchmark::DoNotOptimize(room.memory.InBoth(sender.name));
        break;
      case kSmileyCount:
        benchmark::DoNotOptimize(CountSmileyCodes(line, &room.smileys, 10));
        break;
      case kSimilarity:
        benchmark::DoNotOptimize(Similarity(line, last, &match));
        break;
    }
  }
}
BENCHMARK(BM_OneCheck)->ArgName("check")->DenseRange(kFlood, kSimilarity);

// NameSimilarity alone on the longest ids it compares.
void BM_NameSimilarity32(benchmark::State& state) {
  const std::string a = "abababababababababababababababab";
  const std::string b = "babababababababababababababababa";
  for (auto _ : state) benchmark::DoNotOptimize(NameSimilarity(a, b));
}
BENCHMARK(BM_NameSimilarity32)->Unit(benchmark::kMicrosecond);

}  // namespace
