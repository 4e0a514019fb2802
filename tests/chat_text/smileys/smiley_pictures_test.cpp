// Pictures as RTF fragments: the converted form read back by the rich-edit
// stand-in, hostile fragments refused, downloaded picture bodies accepted
// only when they are pictures.
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include "chat_text/smileys/smiley_pictures.h"
#include "platform/richedit/rtf_reader.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

// Each channel changes with x or y: red goes from 0 to 160, green from 0 to 160, blue from 200
// down to 80. A swapped, flipped or shifted pixel in the read-back therefore shows as a mismatch.
QImage Sample() {
  // Width 5: three bytes a pixel, so every row needs one byte of padding.
  QImage image(5, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(40 * x, 80 * y, 200 - 30 * x));
  return image;
}

// Returns the file bytes Qt writes for the named format; the tests pass these to
// FragmentFromDownload as a downloaded body.
std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

TEST(SmileyPicturesTest, ConvertedPictureReadsBackPixelForPixel) {
  const std::string fragment = ImageToRtf(Sample());
  ASSERT_EQ(fragment.rfind("{\\rtf1 {\\pict\\dibitmap 28000000", 0), 0u);
  EXPECT_EQ(fragment.substr(fragment.size() - 3), " }}");
  // No upper-case A to F appears anywhere, so the hex data is written in lower case.
  EXPECT_EQ(fragment.find_first_of("ABCDEF"), std::string::npos);
  const std::string group = PictureGroupOf(fragment);
  ASSERT_EQ(group.rfind("{\\pict", 0), 0u);
  // The group is wrapped in a new rtf1 document so the reader sees it alone; one piece means it
  // became exactly one picture.
  const rtf::Document doc = rtf::Read("{\\rtf1 " + group + "}");
  ASSERT_EQ(doc.pieces.size(), 1u);
  const QImage back = doc.pieces[0].image;
  ASSERT_EQ(back.size(), QSize(5, 3));
  // Only the low 24 bits are compared, so the alpha byte is masked off on both sides.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.pixel(x, y) & 0xffffff, Sample().pixel(x, y) & 0xffffff);
  // Line breaks inside a stored fragment do not matter.
  EXPECT_EQ(PictureGroupOf(fragment.substr(0, 40) + "\r\n" + fragment.substr(40)), group);
}

TEST(SmileyPicturesTest, OnlyASinglePictureGroupIsAccepted) {
  const std::string good = ImageToRtf(Sample());
  // Adding 9, the length of "dibitmap ", lands on the first hex digit. The slice stops 3
  // characters early to leave out the closing " }}".
  const std::size_t at = good.find("dibitmap ") + 9;
  const std::string hex = good.substr(at, good.size() - 3 - at);
  // Each case either puts something beside the picture (a field, text, a nested group, stray
  // letters) or lacks a usable picture.
  const std::string cases[] = {
      "",
      "{\\rtf1 }",
      "{\\rtf1 {\\pict\\dibitmap " + hex + "}{\\field{\\*\\fldinst HYPERLINK \"x\"}}}",
      "{\\rtf1 {\\pict\\dibitmap " + hex + "} hello}",
      "{\\rtf1 {\\pict\\dibitmap {\\b " + hex + "}}}",
      "{\\rtf1 {\\pict\\dibitmap zz" + hex + " }}",
      "{\\rtf1 {\\pict\\dibitmap 0011 }}",  // the right shape, but no picture
      "{\\rtf1 {\\pict\\dibitmap " + hex,   // cut short
      "<html><body>" + std::string(389, 'x') + "</body></html>",
  };
  for (const std::string& c : cases) EXPECT_EQ(PictureGroupOf(c), "") << c.substr(0, 60);
}

TEST(SmileyPicturesTest, DownloadsMustBePictures) {
  // A body that is already a picture fragment comes through with the same picture group.
  EXPECT_EQ(PictureGroupOf(FragmentFromDownload(ImageToRtf(Sample()))), PictureGroupOf(ImageToRtf(Sample())));
  for (const char* format : {"BMP", "PNG", "JPEG"}) {
    const std::string fragment = FragmentFromDownload(Encoded(Sample(), format));
    EXPECT_FALSE(PictureGroupOf(fragment).empty()) << format;
  }
  EXPECT_EQ(FragmentFromDownload("<html>" + std::string(395, ' ') + "</html>"), "");
  // Even a valid PNG is refused when it is one pixel wider than kMaxSmileySide.
  EXPECT_EQ(FragmentFromDownload(Encoded(QImage(kMaxSmileySide + 1, 4, QImage::Format_RGB32), "PNG")), "");
}

TEST(SmileyPicturesTest, ConvertBitmapWritesOneLineOrAnEmptyFile) {
  testing::TempDir dir;
  ASSERT_TRUE(Sample().save(QString::fromStdString(dir.File("a.bmp")), "BMP"));
  EXPECT_TRUE(ConvertBitmap(dir.File("a.bmp"), dir.File("a.")));
  const std::string line = testing::ReadFile(dir.File("a."));
  EXPECT_EQ(line, ImageToRtf(Sample()));
  testing::WriteFile(dir.File("b.bmp"), "not a bitmap");
  // For an unreadable source the call fails and the target reads back empty.
  EXPECT_FALSE(ConvertBitmap(dir.File("b.bmp"), dir.File("b.")));
  EXPECT_EQ(testing::ReadFile(dir.File("b.")), "");
}

}  // namespace
}  // namespace zorbit
