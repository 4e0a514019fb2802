// Feeds arbitrary room lines (decoder options from the first byte) through
// the decoder and the chat display's rendering, and reads every RTF text the
// display streams in with the rich-edit reader. The rendered line may hold
// no more than the decoded line accounts for: no paragraph (the display
// ends the line itself), no picture beyond those the smiley table handed
// out, one font table with the header's two entries, every character at the
// line's size in the message font, bold only where the line asks for it,
// and exactly the line's visible characters. Words the display inserts as
// characters hold no line break.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../../tests/chat_text/rtf_shape.h"
#include "chat_text/chat_display.h"
#include "chat_text/chat_line_decoder.h"
#include "chat_text/smiley_source.h"
#include "chat_text/text_helpers.h"
#include "platform/text_search.h"
#include "support/fuzz_check.h"

namespace {

// A 1x1 24-bit device-independent bitmap: a picture the reader decodes.
std::string TinyPicture() {
  const unsigned char dib[44] = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0,
                                 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "{\\pict\\dibitmap ";
  for (unsigned char b : dib) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  out += '}';
  return out;
}

// Two codes; every picture handed out is counted.
class CountingSmileys : public zorbit::SmileySource {
 public:
  std::size_t MatchAt(std::string_view text, std::size_t pos) const override {
    const std::string_view rest = text.substr(pos);
    if (rest.substr(0, 3) == ":-(") return 3;
    if (rest.substr(0, 2) == ":)") return 2;
    return 0;
  }
  std::string PictureRtf(std::string_view) override {
    ++handed;
    return picture_;
  }
  int handed = 0;

 private:
  std::string picture_ = TinyPicture();
};

// Keeps what the display streams in and inserts.
class CapturingPort : public zorbit::ChatDisplayPort {
 public:
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void InsertRtf(std::string_view rtf) override { rtf_.emplace_back(rtf); }
  void InsertText(std::string_view text, const zorbit::TextStyle&) override {
    Check(text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos);
  }
  void NewParagraph(const zorbit::TextStyle&) override {}
  int LineCount() const override { return 1; }
  std::size_t CharCount() const override { return 0; }
  void DeleteFirstChars(int) override {}
  void MoveCaretToEnd() override {}
  void ScrollToEnd() override {}
  void Clear() override {}
  std::string PlainText() const override { return {}; }
  void Select(std::size_t, std::size_t) override {}

  std::vector<std::string> rtf_;
};

// A bold-on code: ESC, an optional "[", "1", and the "m" or "M" that ends
// it, as the plain rendering and ApplyStyleCodes read the codes.
bool AsksForBold(std::string_view text) {
  for (const zorbit::EscSpan& span : zorbit::EscCodeSpans(text)) {
    std::string_view inner = text.substr(span.start + 1, span.end - span.start - 1);
    if (!inner.empty() && inner.front() == '[') inner.remove_prefix(1);
    if (!inner.empty() && (inner.back() == 'm' || inner.back() == 'M')) inner.remove_suffix(1);
    if (inner == "1") return true;
  }
  return false;
}

// The characters the reader keeps of a run: raw CR, LF and NUL are not text
// in RTF.
std::string ReadableChars(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

  zorbit::DecodeOptions options;
  options.fontOption = static_cast<zorbit::FontOption>(flags % 3);
  options.customSize = (flags >> 2) % 20;
  options.displayTattoos = flags & 0x20;
  options.autoRemoveSpaces = !(flags & 0x40);
  const bool smileysOn = flags & 0x80;

  zorbit::DiscardingSpeakerRecord speaker;
  const zorbit::DecodedLine decoded = zorbit::DecodeChatLine(line, options, speaker);

  CapturingPort port;
  CountingSmileys smileys;
  zorbit::ChatDisplay display(port, zorbit::ChatDisplayOptions{}, zorbit::ChatDisplayHooks{},
                              smileysOn ? &smileys : nullptr);
  zorbit::ChatSpeaker peer;
  peer.id = "peer";
  if (!display.ShowRoomLine(peer, decoded, false)) return 0;

  // The markup picks the rendering: "<alt" or "<fade" in it colours the
  // text given as it is, escape codes included; otherwise the codes give
  // colours and styles and are not shown.
  const bool effect = decoded.Effect == zorbit::LineEffect::Fade || decoded.Effect == zorbit::LineEffect::Alt;
  const bool effectRendering = zorbit::markup::Contains(decoded.Markup, "<alt") ||
                               zorbit::markup::Contains(decoded.Markup, "<fade");
  const zorbit::StyledText section = zorbit::ApplyStyleCodes(decoded.SectionText);
  std::string shownText;
  bool bold = false;
  if (effect) {
    shownText = section.text;
    bold = section.bold;
  } else if (effectRendering) {
    shownText = decoded.Text;
  } else {
    shownText = zorbit::StripEscCodes(decoded.Text);
    bold = AsksForBold(decoded.Text);
  }

  int pictures = 0;
  if (decoded.Effect == zorbit::LineEffect::Alw) {
    // Words are inserted as characters; RTF carries only the smileys.
    for (const std::string& rtf : port.rtf_) {
      const zorbit::testing::RtfShape shape = zorbit::testing::ShapeOfRtf(rtf);
      Check(shape.paragraphs == 0 && shape.text.empty());
      pictures += shape.pictures;
    }
  } else {
    // One RTF text for the message.
    Check(port.rtf_.size() == 1);
    const zorbit::testing::RtfShape shape = zorbit::testing::ShapeOfRtf(port.rtf_.front());
    Check(shape.paragraphs == 0);
    Check(shape.fontTables == 1 && shape.fontEntries == 2);
    pictures += shape.pictures;
    for (const zorbit::rtf::CharFormat& f : shape.formats) {
      Check(f.halfPoints == 2 * decoded.FontSize);
      Check(f.fontName == "Comic Sans MS");
      Check(bold || !f.bold);
    }
    const std::string want = ReadableChars(shownText);
    if (smileysOn) {
      Check(shape.text.size() <= want.size());
    } else {
      Check(shape.text == want);
    }
  }
  Check(pictures <= smileys.handed);
  return 0;
}
