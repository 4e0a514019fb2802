// DecodeChatLine on realistic room lines, and on growing hostile lines to
// show that decoding time is linear in the length of the line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chat_text/chat_line_decoder.h"

namespace {

// What a busy room sends: font tags, fades, alternations, colour codes,
// colour-name tags and client markers, short and long.
const std::vector<std::string>& RoomLines() {
  // Built once on the first call and kept for the program's life, so the reference each benchmark
  // holds stays valid and setup never enters the timed loop.
  static const std::vector<std::string> lines = {
      "<font face=\"Arial\" size=\"10\">hi all",
      "<font face=\"Comic Sans MS\"><font size=\"12\"><fade #ff0000,#ffff00,#00ff00>"
      "good evening everyone, how is it going?</fade>",
      "<alt #ff0000,#0000ff>lol that was funny</alt><font Zorbit star>",
      "\x1b[38m\x1b[1mwho wants to play?\x1b[x1m <font YHLT 2.3 build 40>",
      "<alw #ff00ff,#00ffff,#ffff00>one word at a time please",
      "<red>brb</red> getting coffee :) :)",
      "<font face=\"Verdana\" size=\"11\"><#0066cc>anyone from london here? "
      "<font ltime 45123.541><font line# 12>",
      "\x1b[#336699mcheck www.example.com/page for the pics\x1b[#000000m",
      "<font face=\"tattoo\"><b>~*~</b><font face=\"Tahoma\">tattooed line",
      "I use zorbit, it is great \x1b[31m<font ext 1.0;Tiger;x>",
      "<font face=\"Georgia\"><fade #000000,#ff0000,#000000><i>quiet night in the "
      "room tonight, nobody talks much</i></fade><font CoolChat 3.1>",
      "ok",
  };
  return lines;
}

// Cycles through the corpus one line per iteration, so items processed count lines and the bytes
// figure sums the sizes actually decoded rather than an average.
void BM_DecodeRoomLines(benchmark::State& state) {
  const auto& lines = RoomLines();
  zorbit::DiscardingSpeakerRecord speaker;
  const zorbit::DecodeOptions options;
  std::size_t i = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string& line = lines[i];
    benchmark::DoNotOptimize(zorbit::DecodeChatLine(line, options, speaker));
    bytes += line.size();
    if (++i == lines.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_DecodeRoomLines);

// Appends only whole pieces that still fit, so the result never exceeds `length`; ":) " grown to
// 1024 gives 341 copies, 1023 bytes, and a piece longer than `length` gives an empty string.
std::string RepeatTo(const std::string& piece, std::size_t length) {
  std::string s;
  while (s.size() + piece.size() <= length) s += piece;
  return s;
}

// Each hostile shape grown from 1 KiB to 64 KiB; Complexity fits the curve.
void DecodeGrowing(benchmark::State& state, const std::string& piece) {
  // Built before the timed loop, so only decoding is measured.
  const std::string line = RepeatTo(piece, static_cast<std::size_t>(state.range(0)));
  zorbit::DiscardingSpeakerRecord speaker;
  const zorbit::DecodeOptions options;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zorbit::DecodeChatLine(line, options, speaker));
  }
  // The fit uses the requested length, not the built one, so a 1023-byte line counts as N = 1024.
  state.SetComplexityN(state.range(0));
  // Uses the real line length, so throughput matches the bytes decoded.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

// Each use defines a wrapper and registers it at 1, 4, 16 and 64 KiB, asking for a linear fit of
// the times.
#define ZORBIT_GROWING(name, piece)                                                     \
  void name(benchmark::State& state) { DecodeGrowing(state, piece); }                   \
  BENCHMARK(name)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity(benchmark::oN)

ZORBIT_GROWING(BM_Grow_MixedMarkup,
               "<font face=\"Arial\" size=\"12\"><fade #ff0000,#00ff00>hi</fade> \x1b[38mx "
               "<red>r</red><font Zorbit a>zorbit ");
ZORBIT_GROWING(BM_Grow_Smileys, ":) ");
ZORBIT_GROWING(BM_Grow_EscDigits, "\x1b[1234567890");
ZORBIT_GROWING(BM_Grow_FontSizeTags, "<font size=\"12\">");
ZORBIT_GROWING(BM_Grow_FaceTags, "<font face=\"A\">");
ZORBIT_GROWING(BM_Grow_UnclosedTags, "<font <fade #1 <alt #2 </");
ZORBIT_GROWING(BM_Grow_NestedClosers, "<</<font</fade>>>>");
ZORBIT_GROWING(BM_Grow_Spaces, "  \r\n");

}  // namespace

// Supplies main, which runs every benchmark registered in the binary.
BENCHMARK_MAIN();
