// The RTF reader: what the renderer writes, pictures, and malformed input.
#include <gtest/gtest.h>

#include <string>

#include "platform/richedit/rtf_reader.h"
#include "rtf_samples.h"

namespace zorbit::rtf {
namespace {

using testing::DibHex;
using testing::kChatLine;
using testing::PngHex;

std::string AllText(const Document& doc) {
  std::string out;
  for (const Piece& p : doc.pieces) {
    if (p.kind == Piece::Kind::Text) out += p.text;
    if (p.kind == Piece::Kind::Paragraph) out += '\n';
    if (p.kind == Piece::Kind::Image) out += '#';
  }
  return out;
}

TEST(RtfReader, ReadsTheRenderersLine) {
  const Document doc = Read(kChatLine);
  EXPECT_FALSE(doc.truncated);
  ASSERT_EQ(doc.pieces.size(), 3u);
  EXPECT_EQ(doc.pieces[0].text, "a");
  EXPECT_EQ(doc.pieces[0].format.colour, (Colour{255, 0, 0}));
  EXPECT_TRUE(doc.pieces[0].format.bold);
  EXPECT_EQ(doc.pieces[0].format.halfPoints, 24);
  EXPECT_EQ(doc.pieces[0].format.fontName, "Comic Sans MS");
  // The brace keeps the colour of "b" (no colour change before it).
  EXPECT_EQ(doc.pieces[1].text, "b{");
  EXPECT_EQ(doc.pieces[1].format.colour, (Colour{0, 0, 255}));
  EXPECT_EQ(doc.pieces[2].text, "\\");
  EXPECT_EQ(doc.pieces[2].format.colour, (Colour{9, 9, 9}));
}

TEST(RtfReader, StylesSizesAndTheirOffs) {
  const Document doc = Read(
      "{\\rtf1{\\colortbl ;\\red1\\green2\\blue3;}\\cf1 a\\b b\\b0 \\i c\\i0 \\ul d\\ulnone "
      "\\ul e\\ul0 \\fs40 f{\\b g}h\\par i\\cf0 j\\cf99 k\\'e9\\plain l}");
  ASSERT_EQ(AllText(doc), "abcdefgh\nijk\xe9l");
  struct Want {
    const char* text;
    bool b, i, u;
    int hp;
  };
  const Want want[] = {{"a", 0, 0, 0, 0}, {"b", 1, 0, 0, 0}, {"c", 0, 1, 0, 0},
                       {"de", 0, 0, 1, 0}, {"f", 0, 0, 0, 40},
                       {"g", 1, 0, 0, 40}, {"h", 0, 0, 0, 40}};
  for (std::size_t k = 0; k < std::size(want); ++k) {
    const Piece& p = doc.pieces[k];
    EXPECT_EQ(p.text, want[k].text);
    EXPECT_EQ(p.format.bold, want[k].b) << k;
    EXPECT_EQ(p.format.italic, want[k].i) << k;
    EXPECT_EQ(p.format.underline, want[k].u) << k;
    EXPECT_EQ(p.format.halfPoints, want[k].hp) << k;
  }
  // \cf0 (automatic) and an index past the table leave the colour open.
  const Piece& last = doc.pieces.back();
  EXPECT_EQ(last.text, "l");
  EXPECT_FALSE(last.format.colour.has_value());
  EXPECT_EQ(doc.pieces[doc.pieces.size() - 2].text, "jk\xe9");
  EXPECT_FALSE(doc.pieces[doc.pieces.size() - 2].format.colour.has_value());
}

TEST(RtfReader, SkipsUnknownWordsAndIgnorableDestinations) {
  const Document doc = Read(
      "{\\rtf1\\foo\\barbaz12 a{\\*\\unknowndest hidden}{\\info{\\title t}}b\\~c\\_d\\-e}");
  EXPECT_EQ(AllText(doc), "ab\xa0" "c-de");
}

TEST(RtfReader, PicturesDecodeToImages) {
  const std::string dib = DibHex(3, 2, QColor(10, 200, 30));
  const Document doc = Read("{\\rtf1 x{\\pict\\dibitmap " + dib + " }y}");
  ASSERT_EQ(AllText(doc), "x#y");
  const QImage& image = doc.pieces[1].image;
  EXPECT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixelColor(2, 1), QColor(10, 200, 30));

  // Line breaks inside the hex data, and a PNG picture.
  std::string broken = dib;
  broken.insert(10, "\r\n");
  EXPECT_EQ(AllText(Read("{\\pict\\dibitmap " + broken + "}")), "#");
  const Document png = Read("{\\rtf1 {\\pict\\pngblip " + PngHex(4, 4, Qt::red) + "}}");
  ASSERT_EQ(AllText(png), "#");
  EXPECT_EQ(png.pieces[0].image.size(), QSize(4, 4));
  // The same data gives the same key.
  EXPECT_EQ(Read("{\\pict\\dibitmap " + dib + "}").pieces[0].imageKey,
            Read("{\\pict\\dibitmap " + dib + "}").pieces[0].imageKey);
}

TEST(RtfReaderBadInput, UnbalancedBraces) {
  EXPECT_EQ(AllText(Read("}}}a{{{b")), "ab");
  EXPECT_EQ(AllText(Read("{\\rtf1 {\\b a}}}}} c")), "a c");
  // Nesting deeper than the tracked depth.
  std::string deep(100000, '{');
  deep += "x";
  deep += std::string(100000, '}');
  deep += "y";
  const Document doc = Read(deep);
  EXPECT_EQ(AllText(doc), "xy");
  EXPECT_TRUE(doc.truncated);
  // An unclosed picture is still finished at the end.
  EXPECT_EQ(AllText(Read("{\\pict\\dibitmap " + DibHex(1, 1, Qt::blue))), "#");
}

TEST(RtfReaderBadInput, TenMebibyteRun) {
  const std::string run(10u << 20, 'z');
  const Document doc = Read("{\\rtf1\\cf1 " + run + "}");
  ASSERT_EQ(doc.pieces.size(), 1u);
  EXPECT_EQ(doc.pieces[0].text.size(), run.size());
}

TEST(RtfReaderBadInput, OddAndNonHexPictureData) {
  const std::string dib = DibHex(2, 2, Qt::green);
  // An odd last digit is dropped; the bitmap is still whole.
  EXPECT_EQ(AllText(Read("{\\pict\\dibitmap " + dib + "a}")), "#");
  // Non-hex bytes are passed over.
  std::string noisy;
  for (char c : dib) {
    noisy += c;
    noisy += 'q';
  }
  EXPECT_EQ(AllText(Read("{\\pict\\dibitmap " + noisy + "}")), "#");
  // Garbage, a header claiming a huge bitmap, a truncated bitmap: no image.
  EXPECT_EQ(AllText(Read("{\\pict\\dibitmap zzzz 123}")), "");
  std::string huge = dib;
  huge.replace(8, 8, "ffffff00");  // width 16 million
  EXPECT_EQ(AllText(Read("{\\pict\\dibitmap " + huge + "}")), "");
  EXPECT_EQ(AllText(Read("{\\pict\\dibitmap " + dib.substr(0, 60) + "}")), "");
  // Bits cut short: the BMP reader may still give the picture, at its size.
  const Document cut = Read("{\\pict\\dibitmap " + dib.substr(0, 90) + "}");
  for (const Piece& p : cut.pieces) EXPECT_EQ(p.image.size(), QSize(2, 2));
  EXPECT_EQ(AllText(Read("{\\pict\\pngblip 89504e470d0a1a0a0000}")), "");
  // \bin with a length past the end.
  EXPECT_EQ(AllText(Read("{\\pict\\bin999999 abc}")), "");
}

TEST(RtfReaderBadInput, LongWordsNumbersAndTruncation) {
  const std::string word(10000, 'q');
  EXPECT_EQ(AllText(Read("{a\\" + word + " b}")), "ab");
  EXPECT_EQ(AllText(Read("{a\\b" + word + "1 b}")), "ab");
  const std::string digits(50, '9');
  const Document doc = Read("{\\fs" + digits + " a\\cf" + digits + " b\\cf-" + digits +
                            " c\\bin" + digits + "}");
  ASSERT_EQ(AllText(doc), "abc");
  EXPECT_GT(doc.pieces[0].format.halfPoints, 0);
  EXPECT_LE(doc.pieces[0].format.halfPoints, 3276);
  // Input that stops inside a control word or a hex character.
  for (const char* cut : {"a\\", "a\\'", "a\\'4", "a\\b-", "a\\fs1", "{\\colortbl ;\\red"}) {
    EXPECT_NO_FATAL_FAILURE(Read(cut)) << cut;
    EXPECT_EQ(AllText(Read(cut)).substr(0, 1), std::string(cut).substr(0, 1) == "{" ? "" : "a");
  }
}

TEST(RtfReaderBadInput, TablesAndPiecesAreCapped) {
  Limits limits;
  limits.maxColours = 10;
  limits.maxPieces = 5;
  std::string table = "{\\colortbl ";
  for (int i = 0; i < 100; ++i) table += ";\\red1";
  table += ";}";
  std::string runs;
  for (int i = 0; i < 50; ++i) runs += "\\cf" + std::to_string(i % 10 + 1) + " x\\b" + (i % 2 ? "0 " : " ");
  const Document doc = Read(table + runs, limits);
  EXPECT_TRUE(doc.truncated);
  EXPECT_LE(doc.pieces.size(), 5u);
  EXPECT_EQ(AllText(doc), std::string(50, 'x'));
}

}  // namespace
}  // namespace zorbit::rtf
