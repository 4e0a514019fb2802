/*
 * Reads RTF bytes in one pass and turns them into a list of pieces: text runs with formats,
 * paragraph breaks and decoded images. Reader::Run sends each byte to Open or Close for braces, to
 * ControlWord for backslashes, and to Char otherwise, and Char routes it by the destination of the
 * current group. Group state is pushed on '{' and restored on '}', so a format or destination
 * change ends with its group. The font table, colour table, piece list and picture buffer are
 * shared across all groups. A picture's bytes are gathered until its group closes, then decoded by
 * DecodePicture; a DIB first gets a BMP file header from DibToBmpFile.
 */
#include "platform/richedit/rtf_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace zorbit::rtf {
namespace {

// Letters of a control word kept; a longer word is read to its end and
// treated as unknown.
constexpr std::size_t kMaxWordLetters = 32;
// Parameters saturate here (a 50-digit number is simply large).
constexpr std::int64_t kMaxParam = 1'000'000'000;
// The largest \fs value kept: 3276 half points, that is 1638 points.
constexpr int kMaxHalfPoints = 3276;

// Where Char sends the characters of the current group. Skip swallows everything up to the group's
// close, nested groups included, since they inherit it.
enum class Dest { Text, FontTable, ColourTable, Picture, Skip };

// Copied onto the stack at '{' and restored at '}', so bold, colour, destination and the like last
// only to the end of their group.
struct State {
  Dest dest = Dest::Text;
  CharFormat format;
  // An index into colours_, resolved at each character; -1 means no \cf, so the colour is left to
  // the base format.
  int colourIndex = -1;
  bool ignorable = false;  // "\*" seen at the start of this group
};

// A colour-table entry. It stays automatic when no \red, \green or \blue word was read. In
// "{\colortbl;\red255\green0\blue0;}" entry 0 is automatic and entry 1 is red.
struct TableColour {
  Colour colour;
  bool automatic = true;
};

// The value of one hexadecimal digit, or -1; PictureChar uses the -1 to skip blanks between
// digits.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Little-endian read; the caller must make sure four bytes exist at `at`. Le16 needs two.
std::uint32_t Le32(const std::string& d, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
  return v;
}
std::uint16_t Le16(const std::string& d, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) |
                                    (static_cast<unsigned char>(d[at + 1]) << 8));
}

// Destinations whose content is never shown.
bool IsSkippedDestination(std::string_view word) {
  // Matched against the whole control word, so "headerf" is not "header".
  static constexpr std::array<std::string_view, 22> kWords = {
      "info",      "stylesheet", "header",    "footer",        "headerl",   "headerr",
      "footerl",   "footerr",    "fldinst",   "nonshppict",    "object",    "objdata",
      "themedata", "listtable",  "listoverridetable", "rsidtbl", "generator", "xmlnstbl",
      "latentstyles", "datastore", "colorschememapping", "blipuid"};
  return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// Used once: constructed, then Run is called a single time. It keeps references to the input and
// the limits, so both must outlive it.
class Reader {
 public:
  // Input is cut at maxInput and marked truncated. The cut may fall inside a word or hex pair,
  // which the bounds checks below absorb.
  Reader(std::string_view in, const Limits& limits) : in_(in), limits_(limits) {
    if (in_.size() > limits_.maxInput) {
      in_ = in_.substr(0, limits_.maxInput);
      doc_.truncated = true;
    }
  }

  // Returns the document; called once only, since it moves doc_ out.
  Document Run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        Open();
      } else if (c == '}') {
        ++pos_;
        Close();
      } else if (c == '\\') {
        ++pos_;
        ControlWord();
      } else {
        ++pos_;
        // Raw line ends and NULs are not text in RTF. A paragraph needs \par, \line or a backslash
        // before a line end.
        if (c == '\r' || c == '\n' || c == '\0') continue;
        Char(c);
      }
    }
    // Unclosed groups: a picture still being read is finished.
    while (!stack_.empty() || overflow_ > 0) Close();
    return std::move(doc_);
  }

 private:
  // Past maxDepth nothing is pushed, only counted, so the matching '}' are used up by overflow_
  // before any tracked group is popped.
  void Open() {
    // Any group boundary may change the format, so the next character must recompute it.
    textFast_ = false;
    if (stack_.size() >= limits_.maxDepth) {
      ++overflow_;
      doc_.truncated = true;
      return;
    }
    stack_.push_back(state_);
    // "\*" marks only the group it opens; the new group starts without the flag.
    state_.ignorable = false;
  }

  void Close() {
    textFast_ = false;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;  // an extra "}" is ignored
    // Groups nested inside \pict inherit Picture, so only closing the outermost picture group
    // decodes the data.
    if (state_.dest == Dest::Picture && stack_.back().dest != Dest::Picture) FinishPicture();
    // A font name left without its ';' is dropped rather than joined to the next entry.
    if (state_.dest == Dest::FontTable) fontName_.clear();
    state_ = stack_.back();
    stack_.pop_back();
  }

  // "\fs-12 x" reads word "fs" with parameter -12 and eats one space, so 'x' is the next
  // character. A non-letter after the backslash is a control symbol.
  void ControlWord() {
    textFast_ = false;
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      Symbol(c);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
    const std::size_t letters = pos_ - start;
    const std::string_view word = in_.substr(start, std::min(letters, kMaxWordLetters));
    std::optional<std::int64_t> param;
    bool negative = false;
    // '-' counts as a sign only before a digit; in "\b-" the '-' stays as text.
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    if (pos_ < in_.size() && IsDigit(in_[pos_])) {
      std::int64_t v = 0;
      while (pos_ < in_.size() && IsDigit(in_[pos_])) {
        // "\fs99999999999" saturates at 1e9, and Word then clamps it to 3276.
        v = std::min<std::int64_t>(v * 10 + (in_[pos_] - '0'), kMaxParam);
        ++pos_;
      }
      param = negative ? -v : v;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    // An over-long word has already been consumed with its parameter and space, so the text after
    // it reads normally.
    if (letters > kMaxWordLetters) return;  // no word is that long
    Word(word, param);
  }

  void Symbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Char(c);
        break;
      // "\'e9" yields byte 0xE9 as a CP1252 character. With fewer than two hex digits, the "\'" is
      // dropped and what follows is read as text.
      case '\'': {
        if (pos_ + 1 < in_.size() && Hex(in_[pos_]) >= 0 && Hex(in_[pos_ + 1]) >= 0) {
          const char byte = static_cast<char>(Hex(in_[pos_]) * 16 + Hex(in_[pos_ + 1]));
          pos_ += 2;
          Char(byte);
        }
        break;
      }
      case '*':
        state_.ignorable = true;
        break;
      case '~':
        Char('\xa0');
        break;
      case '_':
        Char('-');
        break;
      // A backslash before a line end is a paragraph break.
      case '\r':
      case '\n':
        Paragraph();
        break;
      default:
        break;  // "\-", "\|", "\:" and unknown symbols
    }
  }

  void Word(std::string_view w, std::optional<std::int64_t> param) {
    // Handled before the Skip test, so the raw bytes are stepped over in every destination and
    // never parsed as RTF. A missing or negative count takes nothing.
    if (w == "bin") {
      // Raw bytes follow; inside a picture they are its data.
      const std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(param.value_or(0), 0));
      const std::size_t take = std::min(n, in_.size() - pos_);
      if (state_.dest == Dest::Picture) AppendPictureBytes(in_.substr(pos_, take));
      pos_ += take;
      return;
    }
    if (state_.dest == Dest::Skip) return;
    if (w == "fonttbl") {
      state_.dest = Dest::FontTable;
      return;
    }
    if (w == "colortbl") {
      state_.dest = Dest::ColourTable;
      // A half-built entry from earlier does not leak into the new table.
      colour_ = TableColour{};
      return;
    }
    if (w == "pict") {
      state_.dest = Dest::Picture;
      // Each \pict starts a fresh picture: empty data, no pending digit, not too big, not a DIB.
      picture_.clear();
      pictureNibble_ = -1;
      pictureTooBig_ = false;
      pictureDib_ = false;
      return;
    }
    if (IsSkippedDestination(w)) {
      state_.dest = Dest::Skip;
      return;
    }
    switch (state_.dest) {
      case Dest::FontTable:
        // "\f" without a number does not change the entry being read.
        if (w == "f" && param) fontNumber_ = *param;
        return;
      case Dest::ColourTable: {
        // A missing or out-of-range value is clamped: "\red300" gives 255 and "\red" gives 0.
        const int v = static_cast<int>(std::clamp<std::int64_t>(param.value_or(0), 0, 255));
        if (w == "red") colour_.colour.red = static_cast<std::uint8_t>(v);
        else if (w == "green") colour_.colour.green = static_cast<std::uint8_t>(v);
        else if (w == "blue") colour_.colour.blue = static_cast<std::uint8_t>(v);
        else return;
        colour_.automatic = false;
        return;
      }
      case Dest::Picture:
        // Any other picture word leaves pictureDib_ as it is, and a non-DIB picture goes to
        // QImageReader to detect its format.
        if (w == "dibitmap" || w == "wbitmap") pictureDib_ = w == "dibitmap";
        return;
      case Dest::Skip:
        return;
      case Dest::Text:
        break;
    }
    // In a "\*" group, any word that reaches here, known format word or not, makes the whole group
    // skipped.
    if (state_.ignorable) {  // an ignorable destination we do not know
      state_.dest = Dest::Skip;
      return;
    }
    // "\b" and "\b1" switch on; "\b0" switches off.
    const bool on = !param || *param != 0;
    CharFormat& f = state_.format;
    if (w == "b") {
      f.bold = on;
    } else if (w == "i") {
      f.italic = on;
    } else if (w == "ul") {
      f.underline = on;
    } else if (w == "ulnone") {
      f.underline = false;
    } else if (w == "cf") {
      // A bare "\cf" selects entry 0, and negative values become -1 (no colour).
      state_.colourIndex = static_cast<int>(std::clamp<std::int64_t>(param.value_or(0), -1, kMaxParam));
    } else if (w == "fs") {
      // A bare "\fs" gives 24 half points (12 pt), and "\fs0" becomes 1.
      f.halfPoints = static_cast<int>(std::clamp<std::int64_t>(param.value_or(24), 1, kMaxHalfPoints));
    } else if (w == "f") {
      // Looks up only fonts already read. An unknown number gives an empty name, which means the
      // base font.
      const auto it = fonts_.find(param.value_or(0));
      f.fontName = it == fonts_.end() ? std::string() : it->second;
    } else if (w == "plain") {
      // Resets everything to the base format, colour included.
      f = CharFormat{};
      state_.colourIndex = -1;
    } else if (w == "par" || w == "line") {
      Paragraph();
    } else if (w == "tab") {
      Char('\t');
    }
  }

  void Char(char c) {
    switch (state_.dest) {
      case Dest::Text:
        Text(c);
        return;
      case Dest::FontTable:
        if (c == ';') {
          // Once the table is full, existing numbers may still be redefined; new numbers are
          // dropped.
          if (fonts_.size() < limits_.maxFonts || fonts_.count(fontNumber_)) {
            // Leading blanks are trimmed, so "{\f0 Arial;}" stores "Arial". Trailing blanks stay.
            const std::size_t b = fontName_.find_first_not_of(' ');
            fonts_[fontNumber_] = b == std::string::npos ? std::string() : fontName_.substr(b);
          }
          fontName_.clear();
        } else if (fontName_.size() < 256) {
          fontName_ += c;
        }
        return;
      case Dest::ColourTable:
        // Each ';' ends one entry, so a leading ';' creates the automatic entry 0.
        if (c == ';') {
          if (colours_.size() < limits_.maxColours) {
            colours_.push_back(colour_);
          } else {
            doc_.truncated = true;
          }
          colour_ = TableColour{};
        }
        return;
      case Dest::Picture:
        PictureChar(c);
        return;
      case Dest::Skip:
        return;
    }
  }

  // With table "; \red255\green0\blue0;", "\cf1" gives red, while "\cf0" or "\cf5" leave the
  // colour empty.
  CharFormat ResolvedFormat() const {
    CharFormat f = state_.format;
    const int i = state_.colourIndex;
    if (i >= 0 && static_cast<std::size_t>(i) < colours_.size() && !colours_[i].automatic) {
      f.colour = colours_[i].colour;
    }
    return f;
  }

  // textFast_ is true only right after a character went into the last text piece with nothing else
  // since; every other handler clears it.
  void Text(char c) {
    // Nothing changed since the last character: it joins the same piece.
    if (textFast_) {
      doc_.pieces.back().text += c;
      return;
    }
    const CharFormat f = ResolvedFormat();
    if (!doc_.pieces.empty()) {
      Piece& last = doc_.pieces.back();
      if (last.kind == Piece::Kind::Text &&
          (last.format == f || doc_.pieces.size() >= limits_.maxPieces)) {
        last.text += c;
        textFast_ = true;
        return;
      }
    }
    if (!Room()) {
      // Out of pieces and the last one is not text: the character is lost.
      return;
    }
    Piece p;
    p.kind = Piece::Kind::Text;
    p.format = f;
    p.text.assign(1, c);
    doc_.pieces.push_back(std::move(p));
    textFast_ = true;
  }

  bool Room() {
    if (doc_.pieces.size() < limits_.maxPieces) return true;
    doc_.truncated = true;
    return false;
  }

  // Only in the text destination, so "\par" inside a table or picture adds nothing.
  void Paragraph() {
    textFast_ = false;
    if (state_.dest != Dest::Text) return;
    if (!Room()) return;
    Piece p;
    p.kind = Piece::Kind::Paragraph;
    doc_.pieces.push_back(std::move(p));
  }

  // Two hex digits make one byte, high digit first: "4d" and "4 d" both give 0x4D.
  void PictureChar(char c) {
    const int h = Hex(c);
    if (h < 0) return;  // blanks and anything that is not a digit
    if (pictureNibble_ < 0) {
      pictureNibble_ = h;
      return;
    }
    const char byte = static_cast<char>(pictureNibble_ * 16 + h);
    pictureNibble_ = -1;
    AppendPictureBytes(std::string_view(&byte, 1));
  }

  void AppendPictureBytes(std::string_view bytes) {
    if (pictureTooBig_) return;
    // Over the cap, the buffer is freed and the rest of this picture is ignored, so no image is
    // produced for it.
    if (picture_.size() + bytes.size() > limits_.maxPictureBytes) {
      pictureTooBig_ = true;
      doc_.truncated = true;
      picture_.clear();
      picture_.shrink_to_fit();
      return;
    }
    picture_.append(bytes);
  }

  void FinishPicture() {
    // An odd last digit is dropped.
    if (pictureTooBig_ || picture_.empty()) return;
    QImage image = DecodePicture(picture_, pictureDib_, limits_.maxImagePixels);
    // Hashed before the buffer is cleared. Equal picture data gives an equal key, which lets the
    // insert step store a repeated picture once.
    const std::uint64_t key = std::hash<std::string>{}(picture_);
    picture_.clear();
    // Room is checked only after decoding, so an image at the piece cap is decoded and then
    // dropped.
    if (image.isNull() || !Room()) return;
    Piece p;
    p.kind = Piece::Kind::Image;
    p.image = std::move(image);
    p.imageKey = key;
    doc_.pieces.push_back(std::move(p));
  }

  std::string_view in_;
  const Limits& limits_;
  std::size_t pos_ = 0;
  State state_;
  std::vector<State> stack_;
  std::size_t overflow_ = 0;  // groups opened past maxDepth
  Document doc_;
  std::vector<TableColour> colours_;
  // The colour-table entry being built until its ';'.
  TableColour colour_;
  std::map<std::int64_t, std::string> fonts_;
  // The entry number set by the last \fN inside the font table; the next ';' stores fontName_
  // under it.
  std::int64_t fontNumber_ = 0;
  std::string fontName_;
  std::string picture_;
  // The first hex digit of a byte still waiting for its second, or -1.
  int pictureNibble_ = -1;
  bool pictureTooBig_ = false;
  bool pictureDib_ = false;
  bool textFast_ = false;
};

// A file header in front of a device-independent bitmap, so that the BMP
// reader can take it. Null when the info header does not hold together.
QByteArray DibToBmpFile(const std::string& dib, std::int64_t maxPixels) {
  if (dib.size() < 12) return {};
  const std::uint32_t headerSize = Le32(dib, 0);
  if (headerSize < 12 || headerSize > dib.size()) return {};
  std::int64_t width = 0, height = 0;
  unsigned bits = 0;
  std::uint64_t colours = 0;
  std::size_t entrySize = 4;
  std::uint64_t masks = 0;
  // A 12-byte core header: 16-bit width and height at 4 and 6, bit count at 10, and 3-byte palette
  // entries.
  if (headerSize == 12) {
    width = Le16(dib, 4);
    height = Le16(dib, 6);
    bits = Le16(dib, 10);
    entrySize = 3;
    if (bits <= 8) colours = 1u << bits;
  } else {
    if (headerSize < 40) return {};
    // An info header: signed 32-bit size, where a negative height marks a top-down image; the
    // colours-used count is at 32.
    width = static_cast<std::int32_t>(Le32(dib, 4));
    height = static_cast<std::int32_t>(Le32(dib, 8));
    bits = Le16(dib, 14);
    const std::uint32_t compression = Le32(dib, 16);
    const std::uint32_t used = Le32(dib, 32);
    colours = used != 0 ? used : (bits <= 8 ? (1u << bits) : 0);
    // With a 40-byte header and compression 3 or 6, three or four 4-byte masks follow the header
    // before the palette.
    if (headerSize == 40 && (compression == 3 || compression == 6)) masks = compression == 3 ? 12 : 16;
  }
  width = std::abs(width);
  height = std::abs(height);
  if (width == 0 || height == 0 || bits == 0 || bits > 32) return {};
  // Each side and the product must stay within maxPixels; the product is 64-bit, since both sides
  // are at most 2^31.
  if (width > maxPixels || height > maxPixels || width * height > maxPixels) return {};
  if (colours > 65536) return {};
  // The file header is 14 bytes. With a 40-byte header at 8 bits and 0 colours used, the palette
  // has 256 × 4 bytes, so offset = 14 + 40 + 0 + 1024 = 1078.
  const std::uint64_t offset = 14 + headerSize + masks + colours * entrySize;
  const std::uint64_t fileSize = 14 + dib.size();
  if (offset > fileSize || fileSize > 0x7fffffffu) return {};
  QByteArray file;
  file.reserve(static_cast<qsizetype>(fileSize));
  // The 14-byte file header: "BM", file size, two zero reserved 16-bit fields, then the offset of
  // the pixel bits.
  file.append("BM", 2);
  auto put32 = [&file](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file.append(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  put32(static_cast<std::uint32_t>(fileSize));
  put32(0);
  put32(static_cast<std::uint32_t>(offset));
  file.append(dib.data(), static_cast<qsizetype>(dib.size()));
  return file;
}

}  // namespace

QImage DecodePicture(const std::string& data, bool dib, std::int64_t maxPixels) {
  QByteArray bytes;
  if (dib) {
    bytes = DibToBmpFile(data, maxPixels);
    if (bytes.isEmpty()) return {};
  } else {
    bytes = QByteArray(data.data(), static_cast<qsizetype>(data.size()));
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  // An empty format lets the reader detect non-DIB data from its content.
  QImageReader reader(&buffer, dib ? QByteArrayLiteral("bmp") : QByteArray());
  // The size comes from the header before decoding, so an oversized picture is rejected without
  // allocating its pixels.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return {};
  if (static_cast<std::int64_t>(size.width()) * size.height() > maxPixels) return {};
  QImage image;
  if (!reader.read(&image)) return {};
  return image;
}

Document Read(std::string_view bytes, const Limits& limits) {
  return Reader(bytes, limits).Run();
}

}  // namespace zorbit::rtf
