#include "filters/ignore_imports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filters/ignore_lists.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using namespace std::string_literals;
using Ids = std::vector<std::string>;

TEST(YahEliteImport, EntriesAfterTheSkippedLineOfTheIgnoreSection) {
  struct Case {
    std::string file;
    Ids want;
  };
  const Case cases[] = {
      {"[General]\r\nnick=x,0x1\r\n[ignore]\r\ncount=1\r\n3=badguy,0x0\r\n", {"badguy"}},
      // The line after "[IGNORE]" is skipped even when it looks like an entry.
      {"[IGNORE]\n1=first,0x0\n2=second,0x1\n", {"second"}},
      // The section ends at the next line starting with "["; later
      // "[ignore]" sections are not read.
      {"[ignore]\nn\n1=a,0x0\n[other]\n2=b,0x0\n[ignore]\nn\n3=c,0x0\n", {"a"}},
      {"[ignore]\nn\n1=a,0x0\n\n  [not a section]=b,0x0\n", {"a", "b"}},
      // The text after the first "=" up to the first ",0x", trimmed.
      {"[ignore]\nn\n1=  spaced out ,0x0\n2=a=b,0x0,0x1\n", {"spaced out", "a=b"}},
      // No ",0x" (or another letter case of it): nothing; no "=": the whole line.
      {"[ignore]\nn\n1=nohex\n2=upper,0X0\n  plain ,0x1\n", {"plain"}},
      // Empty IDs are passed over.
      {"[ignore]\nn\n1=,0x0\n2=   ,0x0\n3=z,0x0\n", {"z"}},
      // Lines ended by CR alone.
      {"[ignore]\rn\r1=cr,0x0\r", {"cr"}},
      // Files that end early give what they hold.
      {"[ignore]\r\ncount=2\r\n1=ok,0x0\r\n2=cut", {"ok"}},
      {"[ignore]\r\ncount=2\r\n1=ok,0x", {"ok"}},
      {"[ignore]\r\ncount=2", {}},
      {"[ignore]", {}},
      {"[ignor", {}},
      {"1=a,0x0\n[ignore] \nn\n2=b,0x0\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseYahEliteIgnore(c.file), c.want) << c.file;
}

TEST(CheetaImport, LinesJoinedAndCutAtEachMarkerSkippingOneByte) {
  struct Case {
    std::string file;
    Ids want;
  };
  const Case cases[] = {
      {"alice\x02\x31Xbob\x02\x31Y", {"alice", "bob"}},
      // Line breaks vanish, also inside a name or a marker.
      {"al\r\nice\x02\r\n\x31\0 bo\nb \x02\x31Z"s, {"alice", "bob"}},
      // Text after the last marker is no ID; a marker at the very end is.
      {"alice\x02\x31Xtrailing", {"alice"}},
      {"alice\x02\x31", {"alice"}},
      // The byte after a marker is skipped even when it starts another one.
      {"a\x02\x31\x02\x31" "b\x02\x31Z", {"a", "1b"}},
      // Empty pieces are passed over.
      {"\x02\x31X  \x02\x31Ybob\x02\x31Z", {"bob"}},
      {"\x02", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCheetaIgnore(c.file), c.want) << c.file;
}

// IDs from a file are data: markup stays as typed, control bytes (escape
// codes among them) drop the ID, and long IDs are cut.
TEST(IgnoreImports, HostileIdsAreCutOrDropped) {
  const std::string longId(300, 'L');
  const std::string cutAtBlank = std::string(254, 'k') + " tail";
  struct Case {
    std::string id;
    Ids want;
  };
  const Case cases[] = {
      {"<font color=red>x</font>", {"<font color=red>x</font>"}},
      {"%s%time<username>", {"%s%time<username>"}},
      {"red\x1b[38mx", {}},
      {"\x1b[38mred", {"[38mred"}},  // a leading ESC goes with the trimming
      {"tab\there", {}},
      {"bell\x07", {"bell"}},  // trailing control bytes are trimmed first
      {longId, {std::string(255, 'L')}},
      {cutAtBlank, {std::string(254, 'k')}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseYahEliteIgnore("[ignore]\nn\n1=" + c.id + ",0x0\n"), c.want) << c.id;
    EXPECT_EQ(ParseCheetaIgnore(c.id + "\x02\x31X"), c.want) << c.id;
  }
}

TEST(IgnoreImports, LargeFilesAreReadWholeUpToTheIdLimit) {
  std::string yah = "[ignore]\r\ncount=100000\r\n";
  for (int i = 0; i < 100000; ++i) yah += std::to_string(i) + "=user" + std::to_string(i) + ",0x0\r\n";
  const Ids y = ParseYahEliteIgnore(yah);
  ASSERT_EQ(y.size(), 100000u);
  EXPECT_EQ(y.front(), "user0");
  EXPECT_EQ(y.back(), "user99999");

  std::string cheeta;
  for (std::size_t i = 0; i < kMaxImportIds + 5000; ++i) cheeta += "u" + std::to_string(i) + "\x02\x31X";
  const Ids c = ParseCheetaIgnore(cheeta);
  ASSERT_EQ(c.size(), kMaxImportIds);
  EXPECT_EQ(c.back(), "u" + std::to_string(kMaxImportIds - 1));
}

TEST(IgnoreImports, ImportedYahEliteListMergesIntoTheIgnoreList) {
  ListsModel lists;
  lists.ignored.Add("bob");
  IgnoreLists ignore(lists);
  const Ids ids = ParseYahEliteIgnore("[ignore]\nc=3\n1=bob,0x0\n2=carl,0x0\n3=Me,0x0\n");
  const MergeResult r = ignore.Merge(ids, "me");
  EXPECT_EQ(MergeReportText(r),
            "Import Complete! Merged: 1 Of a total of 3 Users Into Zorbit! 2 Already Ignored!");
  EXPECT_TRUE(ignore.IsIgnored("carl"));
  EXPECT_FALSE(ignore.IsIgnored("me"));
}

TEST(ReadImportFile, MissingFoldersAndFifosAreRefused) {
  testing::TempDir dir;
  std::string error;
  bool missing = false;
  EXPECT_EQ(ReadImportFile(dir.File("none.ini"), &error, &missing), std::nullopt);
  EXPECT_TRUE(missing);
  EXPECT_FALSE(error.empty());

  std::filesystem::create_directory(dir.File("folder.ini"));
  EXPECT_EQ(ReadImportFile(dir.File("folder.ini"), &error, &missing), std::nullopt);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(error.empty());

  // Nobody writes to the FIFO: a reader that opened it blocking would hang.
  ASSERT_EQ(::mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
  EXPECT_EQ(ReadImportFile(dir.File("fifo.ini"), &error, &missing), std::nullopt);
  EXPECT_FALSE(missing);

  testing::WriteFile(dir.File("ok.ini"), "[ignore]\n");
  EXPECT_EQ(ReadImportFile(dir.File("ok.ini"), &error, &missing), std::optional<std::string>("[ignore]\n"));
  EXPECT_TRUE(error.empty());
}

TEST(ReadImportFile, LargerFilesAreReadUpToTheCap) {
  testing::TempDir dir;
  testing::WriteFile(dir.File("big.dat"), std::string(kMaxImportFileBytes + 4096, 'x'));
  std::string error;
  const auto bytes = ReadImportFile(dir.File("big.dat"), &error);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), kMaxImportFileBytes);
}

TEST(CheetaIgnorePath, FoundInTheWineDriveInAnyLetterCase) {
  testing::TempDir prefix;
  const std::string expected = prefix.path() + "drive_c/Program Files/CheetaChat/cignore.dat";
  EXPECT_EQ(CheetaIgnorePathInPrefix(prefix.path()), expected);
  bool missing = false;
  EXPECT_EQ(ReadImportFile(CheetaIgnorePathInPrefix(prefix.path()), nullptr, &missing), std::nullopt);
  EXPECT_TRUE(missing);

  std::filesystem::create_directories(prefix.File("drive_c/PROGRAM FILES/cheetachat"));
  const std::string file = prefix.File("drive_c/PROGRAM FILES/cheetachat/CIGNORE.DAT");
  testing::WriteFile(file, "zed\x02\x31X");
  // Without the trailing "/" too.
  std::string bare = prefix.path();
  bare.pop_back();
  for (const std::string& p : {prefix.path(), bare}) {
    EXPECT_EQ(CheetaIgnorePathInPrefix(p), file);
    const auto bytes = ReadImportFile(CheetaIgnorePathInPrefix(p), nullptr);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(ParseCheetaIgnore(*bytes), Ids{"zed"});
  }
}

TEST(IgnoreImports, LoadedTexts) {
  EXPECT_EQ(YaheliteLoadedText(3, 0.25),
            "Loaded 3 Users From Yahelite's Ignore List Time Taken: 0.25 Seconds..");
  EXPECT_EQ(CheetaLoadedText(0, 2.0),
            "Loaded 0 Users From Cheeta Chats's Ignore List Time Taken: 2 Seconds..");
  EXPECT_EQ(YaheliteLoadedText(1, 0.0004),
            "Loaded 1 Users From Yahelite's Ignore List Time Taken: 0 Seconds..");
}

}  // namespace
}  // namespace zorbit
