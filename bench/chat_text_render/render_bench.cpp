// How fast decoded room lines become rich text: BuildRtf on one core, and
// ShowRoomLine into the chat display as the main window has it (TMyRichEdit
// through RichEditChatPort, offscreen) with a 200-line buffer that is
// trimmed after every batch of lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "chat_text/rtf_builder.h"
#include "chat_text/text_helpers.h"
#include "chat_text/ui/rich_edit_chat_port.h"
#include "platform/richedit/tmy_rich_edit.h"
#include "platform/text_search.h"

namespace {

// A few smileys with a 16 x 16 picture each, as the smiley table hands
// them out.
class BenchSmileys : public zorbit::SmileySource {
 public:
  BenchSmileys() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    picture_ = "{\\pict\\dibitmap " + file.mid(14).toHex().toStdString() + "}";
  }
  std::size_t MatchAt(std::string_view text, std::size_t pos) const override {
    for (std::size_t len = 4; len >= 2; --len) {
      if (pos + len > text.size()) continue;
      for (const char* code : {":))", ":)", ":D", ";)", ":-ss"}) {
        if (std::char_traits<char>::length(code) == len &&
            zorbit::markup::StartsWith(text.substr(pos), code)) {
          return len;
        }
      }
    }
    return 0;
  }
  std::string PictureRtf(std::string_view) override { return picture_; }

 private:
  std::string picture_;
};

// What a busy room sends, decoded: escape colours, bold and italic, fades,
// alternations, word alternation, colour names, client markers, smileys.
const std::vector<zorbit::DecodedLine>& Corpus() {
  static const std::vector<zorbit::DecodedLine> lines = [] {
    const char* raw[] = {
        "<font face=\"Arial\" size=\"10\">hi all",
        "<font face=\"Comic Sans MS\"><font size=\"12\"><fade #ff0000,#ffff00,#00ff00>"
        "good evening everyone, how is it going?</fade>",
        "<alt #ff0000,#0000ff,#00ff00>lol that was funny :)</alt><font Zorbit star>",
        "\x1b[38m\x1b[1mwho wants to play?\x1b[x1m <font YHLT 2.3 build 40>",
        "<alw #ff00ff,#00ffff,#ffff00>one word at a time please",
        "<red>brb</red> getting coffee :) :D",
        "<font face=\"Verdana\" size=\"11\"><#0066cc>anyone from london here? "
        "<font ltime 45123.541><font line# 12>",
        "\x1b[#336699mcheck www.example.com/page for the pics\x1b[#000000m",
        "\x1b[31mred \x1b[32mgreen \x1b[34mblue \x1b[2mand italic\x1b[x2m {braces} too",
        "I use zorbit, it is great \x1b[31m<font ext 1.0;Tiger;x>",
        "<font face=\"Georgia\"><fade #000000,#ff0000,#000000>\x1b[2mquiet night in the "
        "room tonight, nobody talks much\x1b[x2m</fade><font CoolChat 3.1>",
        "ok",
        "\x1b[#ff8800m\x1b[1m\x1b[4mLOUD AND UNDERLINED\x1b[x4m\x1b[x1m ;)",
        "<font face=\"Tahoma\"><alt #111111,#999999>a longer alternating line that goes on "
        "for a while so the colour table has some length to it</alt>",
    };
    zorbit::DiscardingSpeakerRecord speaker;
    std::vector<zorbit::DecodedLine> out;
    for (const char* line : raw) {
      out.push_back(zorbit::DecodeChatLine(line, zorbit::DecodeOptions{}, speaker));
    }
    return out;
  }();
  return lines;
}

// The arguments ShowRoomLine hands BuildRtf for a line (word alternation
// is inserted word by word and has no RTF).
struct RtfCall {
  std::string markup;
  zorbit::RtfLineStyle style;
  std::string text;
};

std::vector<RtfCall> RtfCalls() {
  std::vector<RtfCall> calls;
  for (const zorbit::DecodedLine& line : Corpus()) {
    if (line.Effect == zorbit::LineEffect::Alw) continue;
    RtfCall call;
    call.markup = line.Markup;
    call.style.size = line.FontSize;
    call.style.fontName = line.FontName;
    if (line.Effect == zorbit::LineEffect::None) {
      call.text = line.Text;
    } else {
      const zorbit::StyledText section = zorbit::ApplyStyleCodes(line.SectionText);
      call.text = section.text;
      call.style.bold = section.bold;
      call.style.italic = section.italic;
      call.style.underline = section.underline;
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

void BM_BuildRtf(benchmark::State& state) {
  const std::vector<RtfCall> calls = RtfCalls();
  BenchSmileys smileys;
  zorbit::SmileySource* source = state.range(0) ? &smileys : nullptr;
  std::size_t i = 0;
  for (auto _ : state) {
    const RtfCall& c = calls[i];
    benchmark::DoNotOptimize(
        zorbit::BuildRtf(c.markup, true, true, c.style, c.text, source));
    if (++i == calls.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildRtf)->ArgName("smileys")->Arg(0)->Arg(1);

zorbit::ChatSpeaker SpeakerFor(std::size_t i) {
  zorbit::ChatSpeaker s;
  s.id = "user" + std::to_string(i % 7);
  s.isFriend = i % 5 == 0;
  s.saidMyName = i % 11 == 0;
  if (i % 3 == 0) s.chatClient = "Zorbit";
  return s;
}

// ShowRoomLine into the real display: lines arrive in batches (one socket
// read), the display is trimmed to its buffer after each batch and the
// event loop runs (layout and painting) as it would between reads.
void BM_ShowRoomLine(benchmark::State& state) {
  const auto& lines = Corpus();
  const int batch = static_cast<int>(state.range(0));
  const bool paint = state.range(1) != 0;
  zorbit::TMyRichEdit edit;
  edit.resize(640, 420);
  edit.show();
  zorbit::RichEditChatPort port(edit);
  BenchSmileys smileys;
  zorbit::ChatDisplayOptions options;
  options.chatBuffer = 200;
  zorbit::ChatDisplay display(port, options, zorbit::ChatDisplayHooks{}, &smileys);

  std::size_t i = 0;
  auto showBatch = [&] {
    for (int k = 0; k < batch; ++k, ++i) {
      display.ShowRoomLine(SpeakerFor(i), lines[i % lines.size()], i % 13 == 0);
    }
    display.TrimDisplay(0);
    if (paint) QCoreApplication::processEvents();
  };
  // Fill the buffer first so every measured batch also trims.
  while (edit.LineCount() < 190) showBatch();

  std::int64_t shown = 0;
  for (auto _ : state) {
    showBatch();
    shown += batch;
  }
  state.SetItemsProcessed(shown);
  state.counters["lines_left"] = edit.LineCount();
}
BENCHMARK(BM_ShowRoomLine)
    ->ArgNames({"batch", "paint"})
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
