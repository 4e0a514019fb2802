// Smileys in rendering: a room line with five smileys built through the
// real smiley store (table look-ups, cached picture fragments), the same
// line without smileys, and a 64 KiB line of ":)" (the limit keeps the
// pictures to 9; every code is still scanned).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

#include <string>

#include "chat_text/rtf_builder.h"
#include "chat_text/smileys/smiley_pictures.h"
#include "chat_text/smileys/smiley_store.h"
#include "chat_text/smileys/smiley_table.h"
#include "platform/atomic_file.h"

namespace {

// A folder with 16 x 16 pictures for the default table's first codes.
struct Pictures {
  Pictures() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const std::string fragment = zorbit::ImageToRtf(image);
    const std::string path = dir.path().toStdString() + "/";
    for (const char* name : {"y_01.", "y_02.", "y_03.", "y_04.", "y_09."}) {
      zorbit::WriteFileAtomic(path + name, fragment);
    }
    store.SetFolder(path);
    store.LoadTableText(zorbit::DefaultSmileyTableText());
  }
  QTemporaryDir dir;
  zorbit::SmileyStore store;
};

void Build(benchmark::State& state, const std::string& text) {
  Pictures pictures;
  const zorbit::RtfLineStyle style{};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string rtf = zorbit::BuildRtf("", true, true, style, text, &pictures.store);
    bytes = rtf.size();
    benchmark::DoNotOptimize(rtf.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["rtf_bytes"] = static_cast<double>(bytes);
}

void BM_RoomLineFiveSmileys(benchmark::State& state) {
  Build(state, "\x1b[#336699mhey all :) how is everyone :D doing tonight ;) not bad :( here :p");
}
BENCHMARK(BM_RoomLineFiveSmileys);

void BM_RoomLineNoSmileys(benchmark::State& state) {
  Build(state, "\x1b[#336699mhey all, how is everyone doing tonight? not bad here, thanks");
}
BENCHMARK(BM_RoomLineNoSmileys);

void BM_Line64KiBOfSmileys(benchmark::State& state) {
  std::string text;
  while (text.size() < 64 * 1024) text += ":)";
  Build(state, text);
}
BENCHMARK(BM_Line64KiBOfSmileys)->Unit(benchmark::kMillisecond);

}  // namespace
