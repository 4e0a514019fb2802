/*
 * Tests three things: replacing a file whole through a temporary, reading a file up to a byte
 * limit, and finding and writing names under any letter case. Two helpers read a file's permission
 * bits and count folder entries, so a test can tell that no temporary was left behind. Each test
 * works in its own TempDir.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/file_case.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Returns only the rwx permission bits, such as 0600, or -1 when stat fails, so a missing file
// never matches an expected mode.
int FileMode(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

// Counts the entries directly in dir, not recursively; a count of 1 after a write means no
// temporary sits beside the target.
int EntryCount(const std::string& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
  TempDir dir;
  const std::string path = dir.File("list.txt");
  WriteFile(path, "a much longer old content that must disappear completely");
  // The new content is 9 bytes with a NUL inside. A write that stopped at the NUL, or that kept
  // the tail of the longer old content, would fail the comparison.
  ASSERT_TRUE(WriteFileAtomic(path, std::string("new\0bytes", 9)));
  EXPECT_EQ(ReadFile(path), std::string("new\0bytes", 9));
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST(AtomicFile, OwnerOnlyFilesAreNotReadableByOthers) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.File("secret"), "x", FileAccess::OwnerOnly));
  // OwnerOnly gives a newly made file mode 0600.
  EXPECT_EQ(FileMode(dir.File("secret")), 0600);
  // Saving over an existing, world-readable file also tightens it.
  WriteFile(dir.File("old"), "x");
  ::chmod(dir.File("old").c_str(), 0644);
  ASSERT_TRUE(WriteFileAtomic(dir.File("old"), "y", FileAccess::OwnerOnly));
  EXPECT_EQ(FileMode(dir.File("old")), 0600);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  // A parent folder that does not exist makes the write fail.
  EXPECT_FALSE(WriteFileAtomic(dir.File("missing/sub.txt"), "x"));
  // The target is a folder: the rename fails and nothing is left behind.
  std::filesystem::create_directory(dir.File("folder"));
  EXPECT_FALSE(WriteFileAtomic(dir.File("folder"), "x"));
  // The single entry left is the folder itself.
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST(AtomicFile, BoundedReadStopsAtTheLimit) {
  TempDir dir;
  WriteFile(dir.File("f"), std::string(100, 'a'));
  std::string out;
  bool truncated = false;
  // With a 10-byte limit on a 100-byte file, out holds exactly 10 bytes and truncated is set.
  // Under a limit of 100 the same file fits exactly and is not marked truncated.
  ASSERT_TRUE(ReadFileBounded(dir.File("f"), 10, out, &truncated));
  EXPECT_EQ(out.size(), 10u);
  EXPECT_TRUE(truncated);
  ASSERT_TRUE(ReadFileBounded(dir.File("f"), 100, out, &truncated));
  EXPECT_FALSE(truncated);
  EXPECT_FALSE(ReadFileBounded(dir.File("nope"), 10, out));
  EXPECT_FALSE(ReadFileBounded(dir.path(), 10, out));  // a folder is not a file
  // A named pipe would block a reader until some writer appeared, so the call must return false
  // instead of waiting.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFileBounded(dir.File("fifo"), 10, out));  // and a FIFO does not hang
}

TEST(FileCase, FindsAFileUnderAnyCaseButPrefersTheExactSpelling) {
  TempDir dir;
  WriteFile(dir.File("HOTKEYS.TXT"), "upper");
  // Only the upper-case copy exists, so the case-blind match finds it.
  EXPECT_EQ(FindPathAnyCase(dir.path(), "HotKeys.txt"), dir.File("HOTKEYS.TXT"));
  WriteFile(dir.File("HotKeys.txt"), "exact");
  // Once the exact spelling exists, it is preferred over the other one.
  EXPECT_EQ(FindPathAnyCase(dir.path(), "HotKeys.txt"), dir.File("HotKeys.txt"));
  EXPECT_EQ(FindPathAnyCase(dir.path(), "nothere.txt"), "");

  std::filesystem::create_directory(dir.File("RtfImages"));
  WriteFile(dir.File("RtfImages/SmileyRef.TXT"), "t");
  // Each part of the path is matched without regard to case, folder and file alike.
  EXPECT_EQ(FindPathAnyCase(dir.path(), "rtfimages/smileyref.txt"), dir.File("RtfImages/SmileyRef.TXT"));
}

TEST(FileCase, NamesCannotLeaveTheFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("sub"));
  WriteFile(dir.File("top.txt"), "x");
  // Parent steps, a dot step, an empty name and a doubled slash each give an empty result, even
  // though top.txt exists one level up.
  for (const char* bad : {"../top.txt", "sub/../top.txt", "./top.txt", "", "sub//top.txt"})
    EXPECT_EQ(FindPathAnyCase(dir.File("sub/"), bad), "") << bad;
}

TEST(FileCase, WritingUnderOneSpellingRemovesTheOthers) {
  TempDir dir;
  WriteFile(dir.File("friendsalias.txt"), "old lower");
  WriteFile(dir.File("FRIENDSALIAS.TXT"), "old upper");
  // Both old spellings go, and only the given spelling remains, holding the new text.
  ASSERT_TRUE(WriteFileOneSpelling(dir.path(), "FriendsAlias.txt", "new"));
  EXPECT_EQ(FindAllSpellings(dir.path(), "friendsalias.txt"),
            std::vector<std::string>{dir.File("FriendsAlias.txt")});
  EXPECT_EQ(ReadFile(dir.File("FriendsAlias.txt")), "new");
}

}  // namespace
}  // namespace zorbit
