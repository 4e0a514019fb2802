// The store the renderers draw from: the per-line limit, missing pictures
// shown as their code and asked for, waiting bitmaps converted, and the
// cache refreshed when a picture arrives.
#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

#include "chat_text/rtf_builder.h"
#include "chat_text/smileys/smiley_pictures.h"
#include "chat_text/smileys/smiley_store.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

// Overlapping matches count too, since each search resumes one character after the last hit: "aaa"
// holds "aa" twice.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SmileyStoreTest : public ::testing::Test {
 protected:
  // Only y_01. has a picture file. y_02. and kelp_001. are in the table without one, and each
  // request for a missing picture is recorded in asked_.
  void SetUp() override {
    QImage face(4, 4, QImage::Format_RGB32);
    face.fill(Qt::yellow);
    smile_ = ImageToRtf(face);
    testing::WriteFile(dir_.File("y_01."), smile_);
    store_.SetMissingHandler([this](const std::string& picture) { asked_.push_back(picture); });
    store_.LoadTableText(":) y_01.\r\n:( y_02.\r\n(a) kelp_001.\r\n");
  }
  std::string Line(const std::string& text) { return BuildRtf("", true, true, RtfLineStyle{}, text, &store_); }

  testing::TempDir dir_;
  // Declared after dir_, so the folder path exists when the store is built; members are
  // constructed in declaration order.
  SmileyStore store_{dir_.path()};
  std::string smile_;
  std::vector<std::string> asked_;
};

TEST_F(SmileyStoreTest, ALineShowsAtMostTheLimitAndTheCountRestartsPerLine) {
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += ":)";
  // With the starting limit, eleven codes give nine pictures, and the last two codes vanish
  // instead of staying as text.
  EXPECT_EQ(Count(Line(eleven), "{\\pict"), 9);
  EXPECT_EQ(Count(Line(eleven), ":)"), 0);  // the last two codes are dropped
  store_.SetLimit(2);
  // With a limit of 2, three codes give two pictures, and the next line starts counting from zero
  // again.
  EXPECT_EQ(Count(Line(":) :) :)"), "{\\pict"), 2);
  EXPECT_EQ(Count(Line(":)"), "{\\pict"), 1);
  // Zero restores kDefaultLimit, and 99 is clamped down to 20.
  store_.SetLimit(0);
  EXPECT_EQ(store_.limit(), SmileyStore::kDefaultLimit);
  store_.SetLimit(99);
  EXPECT_EQ(store_.limit(), 20);
}

TEST_F(SmileyStoreTest, AMissingPictureShowsItsCodeAndIsAskedFor) {
  const std::string rtf = Line("look (a) there");
  EXPECT_NE(rtf.find("(a)"), std::string::npos);
  EXPECT_EQ(Count(rtf, "{\\pict"), 0);
  EXPECT_EQ(asked_, std::vector<std::string>{"kelp_001."});
  // With auto-download off, the missing picture shows as its code but is not asked for again.
  store_.SetAutoDownload(false);
  Line("(a)");
  EXPECT_EQ(asked_.size(), 1u);
  // Once the picture is there, the next use shows it.
  testing::WriteFile(dir_.File("kelp_001."), smile_);
  store_.Forget("kelp_001.");
  EXPECT_EQ(Count(Line("(a)"), "{\\pict"), 1);
}

TEST_F(SmileyStoreTest, AHostileOrBrokenFileShowsTheCode) {
  // The file holds a picture group plus a field group, so the store refuses it whole and the line
  // shows ":(" as text.
  testing::WriteFile(dir_.File("y_02."), "{\\rtf1 {\\pict\\dibitmap 00}{\\field{\\*\\fldinst x}}}");
  const std::string rtf = Line(":(");
  EXPECT_EQ(rtf.find("field"), std::string::npos);
  EXPECT_NE(rtf.find(":("), std::string::npos);
}

TEST_F(SmileyStoreTest, AWaitingBitmapIsConvertedOnceAndRemoved) {
  QImage sad(6, 6, QImage::Format_RGB32);
  sad.fill(Qt::blue);
  ASSERT_TRUE(sad.save(QString::fromStdString(dir_.File("y_02.bmp")), "BMP"));
  // The waiting y_02.bmp is converted on first use, so the line gets a picture and no download is
  // asked for.
  EXPECT_EQ(Count(Line(":("), "{\\pict"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("y_02.bmp")));
  EXPECT_EQ(testing::ReadFile(dir_.File("y_02.")), ImageToRtf(sad));
  EXPECT_TRUE(asked_.empty());
}

TEST_F(SmileyStoreTest, LoadTableReadsTheFolderFile) {
  testing::WriteFile(dir_.File("smileyref.txt"), ":p y_09.\r\n");
  EXPECT_TRUE(store_.LoadTable());
  // After LoadTable only the file's entry remains: ":)" no longer matches, while ":P" matches the
  // listed ":p" regardless of case.
  EXPECT_EQ(store_.MatchAt(":)", 0), 0u);
  EXPECT_EQ(store_.MatchAt(":P", 0), 2u);
}

}  // namespace
}  // namespace zorbit
