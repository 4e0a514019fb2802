// List files, sorted lists, migrations, the login lists and data folders.
#include "state/list_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_case.h"
#include "state/data_folders.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Lists the plain names in dir, without recursing, sorted so that comparisons do not depend on
// directory iteration order.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ListLines, AnyLineEndBlankLinesAndNulBytes) {
  struct Case { std::string text; Lines want; };
  // CR, LF and CRLF all end a line, and blank lines are dropped. NUL bytes are removed inside a
  // line ("na\0me" becomes "name"), and a line made only of NULs counts as blank.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\n\nb\r\r\n", {"a", "b"}},
      {"no end", {"no end"}},
      {"na\0me\r\n\0\r\nx"s, {"name", "x"}},
      {"\r\n\n\r", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitListLines(c.text, false), c.want) << c.text;
  // With blank lines kept, CRLF still counts as a single break, so "\r\n\r\n" yields one empty
  // line, not three.
  EXPECT_EQ(SplitListLines("F6\r\n\r\nF8\nF9", true), (Lines{"F6", "", "F8", "F9"}));
  // A 1 MiB line is cut to kMaxListLineBytes, and the line after it is still read.
  const Lines long_line = SplitListLines(std::string(1u << 20, 'x') + "\nnext", false);
  ASSERT_EQ(long_line.size(), 2u);
  EXPECT_EQ(long_line[0].size(), kMaxListLineBytes);
  EXPECT_EQ(long_line[1], "next");
  // Every line gets CRLF. A CR or LF inside a line each becomes a space, so "b\r\nc" becomes "b
  // c", and NULs are dropped.
  EXPECT_EQ(JoinListLines({"a", "b\r\nc", "d\0"s}), "a\r\nb  c\r\nd\r\n");
}

TEST(SortedList, KeepsCaseInsensitiveOrderWithoutCaseDuplicates) {
  // Sorting folds to lower case, and of case duplicates the first spelling seen stays ("bob" over
  // "BOB", "Alice" over "alice"). "_under" sorts first because '_' (0x5F) lies below 'a' (0x61).
  SortedList l({"bob", "Alice", "carol", "BOB", "alice"});
  EXPECT_EQ(l.lines(), (Lines{"Alice", "bob", "carol"}));
  EXPECT_FALSE(l.Add("CAROL"));
  EXPECT_TRUE(l.Add("Bart"));
  EXPECT_TRUE(l.Add("_under"));
  EXPECT_EQ(l.lines(), (Lines{"_under", "Alice", "Bart", "bob", "carol"}));
  // IndexOf ignores case and counts from 0, so "_under" is 0, "Alice" is 1 and "Bart" is 2.
  EXPECT_EQ(l.IndexOf("BART"), 2u);
  EXPECT_TRUE(l.Remove("ALICE"));
  EXPECT_FALSE(l.Contains("alice"));
  EXPECT_FALSE(l.Remove("nobody"));
}

TEST(ListFiles, SaveListsWritesEveryFileWithCrLfAndLoadsBack) {
  TempDir dir;
  ListsModel lists;
  lists.ignored = SortedList({"spammer", "Bot1"});
  lists.neverIgnore = SortedList({"friend"});
  lists.urls = {"http://a.example/", "http://b.example/"};
  lists.emotes = {"%s waves", "%s smiles at %t"};
  lists.friendsAlias = {"bob,bobby"};
  lists.fadeColours = {"123456", "ABCDEF"};
  lists.quickRooms = {"Room A:1", "", "Room C:1", ""};
  // Writes seven files with fixed spellings. Ignored.txt comes out sorted, and the four quick-room
  // slots are all written, blank ones included.
  ASSERT_TRUE(SaveLists(lists, dir.path()));
  EXPECT_EQ(Names(dir.path()), (Lines{"Fade.Txt", "FriendsAlias.txt", "Ignored.txt", "NeverIgnore.txt",
                                      "Urls.txt", "emotes.txt", "hotkeys.txt"}));
  EXPECT_EQ(ReadFile(dir.File("Ignored.txt")), "Bot1\r\nspammer\r\n");
  EXPECT_EQ(ReadFile(dir.File("hotkeys.txt")), "Room A:1\r\n\r\nRoom C:1\r\n\r\n");

  ListsModel back;
  // Each loader fills only some of the lists, so both are needed to read back everything SaveLists
  // wrote.
  LoadMainWindowLists(back, dir.path());
  LoadStartupLists(back, dir.path());
  EXPECT_EQ(back.ignored.lines(), lists.ignored.lines());
  EXPECT_EQ(back.neverIgnore.lines(), lists.neverIgnore.lines());
  EXPECT_EQ(back.urls, lists.urls);
  EXPECT_EQ(back.emotes, lists.emotes);
  EXPECT_EQ(back.friendsAlias, lists.friendsAlias);
  EXPECT_EQ(back.fadeColours, lists.fadeColours);
  EXPECT_EQ(back.quickRooms, lists.quickRooms);
}

TEST(ListFiles, FilesAreFoundUnderAnyLetterCase) {
  TempDir dir;
  WriteFile(dir.File("ignored.txt"), "zed\nAmy\namy\n");  // unsorted, a case duplicate
  WriteFile(dir.File("HotKeys.txt"), "One\r\nTwo\r\nThree\r\nFour\r\nFive\r\n");
  // Each kept dictionary line is split into its first character and the rest, so "b" gives 'b'
  // with an empty value. The line starting with a digit and the blank line are dropped, which
  // leaves three entries from five lines.
  WriteFile(dir.File("hackersdict.txt"), "aAlpha\r\n1not a letter\r\n\r\nb\r\nZzulu\r\n");
  WriteFile(dir.File("URLS.TXT"), "http://x/\r\n");
  ListsModel lists;
  LoadMainWindowLists(lists, dir.path());
  LoadStartupLists(lists, dir.path());
  EXPECT_EQ(lists.ignored.lines(), (Lines{"Amy", "zed"}));
  // Only the first four lines of the hotkeys file fill the four slots.
  EXPECT_EQ(lists.quickRooms, (std::array<std::string, 4>{"One", "Two", "Three", "Four"}));
  ASSERT_EQ(lists.hackersDict.size(), 3u);
  EXPECT_EQ(lists.hackersDict[0], (std::pair<char, std::string>{'a', "Alpha"}));
  EXPECT_EQ(lists.hackersDict[1], (std::pair<char, std::string>{'b', ""}));
  EXPECT_EQ(lists.urls, (Lines{"http://x/"}));

  // Writing goes to one spelling and the other spellings are gone.
  ASSERT_TRUE(SaveLists(lists, dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir.File("ignored.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("HotKeys.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("URLS.TXT")));
  EXPECT_EQ(ReadFile(dir.File("hotkeys.txt")), "One\r\nTwo\r\nThree\r\nFour\r\n");
}

TEST(ListFiles, HostileListFilesGiveSaneLists) {
  TempDir dir;
  // CR-only breaks, NUL-only lines and a NUL inside "e\0f" leave the sorted list a, b, c, d, ef.
  WriteFile(dir.File("NeverIgnore.txt"), "a\rb\r\rc\n\nd\r\n\0\0\0\r\ne\0f\r\n"s);
  // 3 MiB of line breaks give an empty list.
  WriteFile(dir.File("emotes.txt"), std::string(3u << 20, '\n'));
  // A single unterminated line fills the first slot, and the other three stay empty.
  WriteFile(dir.File("hotkeys.txt"), "only one");
  ListsModel lists;
  LoadMainWindowLists(lists, dir.path());
  LoadStartupLists(lists, dir.path());
  EXPECT_EQ(lists.neverIgnore.lines(), (Lines{"a", "b", "c", "d", "ef"}));
  EXPECT_TRUE(lists.emotes.empty());
  EXPECT_EQ(lists.quickRooms, (std::array<std::string, 4>{"only one", "", "", ""}));
}

TEST(ListFiles, FriendsListMovesToFriendsAlias) {
  TempDir dir;
  WriteFile(dir.File("FriendsList.txt"), "bob,bobby\r\namy,amy\r\n");
  ListsModel lists;
  LoadMainWindowLists(lists, dir.path());
  // The old FriendsList.txt is renamed to FriendsAlias.txt with the same bytes, so it is the only
  // file left.
  EXPECT_EQ(lists.friendsAlias, (Lines{"bob,bobby", "amy,amy"}));
  EXPECT_EQ(Names(dir.path()), Lines{"FriendsAlias.txt"});
  EXPECT_EQ(ReadFile(dir.File("FriendsAlias.txt")), "bob,bobby\r\namy,amy\r\n");

  // An existing FriendsAlias.txt wins and the old file is left alone.
  WriteFile(dir.File("friendslist.txt"), "old,old\r\n");
  ListsModel again;
  LoadMainWindowLists(again, dir.path());
  EXPECT_EQ(again.friendsAlias, (Lines{"bob,bobby", "amy,amy"}));
  EXPECT_TRUE(std::filesystem::exists(dir.File("friendslist.txt")));
}

// With no file, the three defaults are used and nothing is written.
TEST(ListFiles, FadeColoursDefaultAndMigrate) {
  TempDir dir;
  ListsModel lists;
  LoadMainWindowLists(lists, dir.path());
  EXPECT_EQ(lists.fadeColours, (Lines{"FF0000", "00FF00", "0000FF"}));
  EXPECT_TRUE(Names(dir.path()).empty());

  WriteFile(dir.File("Fade.Text"), "111111\r\n222222\r\n");
  ListsModel moved;
  LoadMainWindowLists(moved, dir.path());
  EXPECT_EQ(moved.fadeColours, (Lines{"111111", "222222"}));
  EXPECT_EQ(Names(dir.path()), Lines{"Fade.Txt"});
  EXPECT_EQ(ReadFile(dir.File("Fade.Txt")), "111111\r\n222222\r\n");

  // An old file beside a new one: the old contents replace the new.
  WriteFile(dir.File("fade.text"), "333333\r\n");
  ListsModel both;
  LoadMainWindowLists(both, dir.path());
  EXPECT_EQ(both.fadeColours, Lines{"333333"});
  EXPECT_EQ(Names(dir.path()), Lines{"Fade.Txt"});
}

TEST(LoginLists, CaseDuplicatesGoAndTheCurrentTextComesFirst) {
  TempDir dir;
  ListsModel lists;
  LoadLoginLists(lists, dir.path());  // missing files: nothing happens
  EXPECT_TRUE(lists.loginNames.empty());
  EXPECT_TRUE(Names(dir.path()).empty());

  lists.loginNames = {"alice", "Bob", "ALICE", "bob", "carol"};
  lists.loginRooms = {"Room:1", "Lobby:2"};
  lists.serverRooms = SortedList({"cs2", "CS1"});
  // The current name "dave" is put first, and case duplicates of earlier names are dropped
  // ("ALICE", "bob"). The current room is already in the list, so it keeps its place. Server rooms
  // are saved in sorted order.
  ASSERT_TRUE(SaveLoginLists(lists, "dave", "Lobby:2", dir.path()));
  EXPECT_EQ(ReadFile(dir.File("set1.dat")), "dave\r\nalice\r\nBob\r\ncarol\r\n");
  EXPECT_EQ(ReadFile(dir.File("set3.dat")), "Room:1\r\nLobby:2\r\n");  // held as spelled: not moved
  EXPECT_EQ(ReadFile(dir.File("serverroomlist.txt")), "CS1\r\ncs2\r\n");

  // The current text under another spelling replaces the held spelling.
  ASSERT_TRUE(SaveLoginLists(lists, "BOB", "", dir.path()));
  EXPECT_EQ(ReadFile(dir.File("set1.dat")), "BOB\r\ndave\r\nalice\r\ncarol\r\n");

  ListsModel back;
  LoadLoginLists(back, dir.path());
  EXPECT_EQ(back.loginNames, (Lines{"BOB", "dave", "alice", "carol"}));
  EXPECT_EQ(back.loginRooms, (Lines{"Room:1", "Lobby:2"}));
}

TEST(LoginLists, LocalFriendsAreWrittenOnlyWhenNotEmpty) {
  TempDir dir;
  ListsModel lists;
  // An empty friends list counts as success and creates no file.
  EXPECT_TRUE(SaveLocalFriends(lists, dir.path()));
  EXPECT_TRUE(Names(dir.path()).empty());
  lists.localFriends = SortedList({"zed", "amy"});
  ASSERT_TRUE(SaveLocalFriends(lists, dir.path()));
  EXPECT_EQ(ReadFile(dir.File("localfriends.txt")), "amy\r\nzed\r\n");
  lists.recentRooms = {"R1:1", "R2:1"};
  ASSERT_TRUE(SaveRecentRooms(lists, dir.path()));
  ListsModel back;
  LoadMainWindowLists(back, dir.path());
  LoadRecentRooms(back, dir.path());
  EXPECT_EQ(back.localFriends.lines(), (Lines{"amy", "zed"}));
  EXPECT_EQ(back.recentRooms, lists.recentRooms);
}

TEST(ListFiles, TagsAndDictionaryAreReadOnDemand) {
  TempDir dir;
  Lines tags;
  // A missing tags file returns false. The dictionary below is found even though its name is
  // spelled in mixed case.
  EXPECT_FALSE(ReadTagLines(tags, dir.path()));
  WriteFile(dir.File("tags.txt"), "one\r\ntwo\r\n");
  ASSERT_TRUE(ReadTagLines(tags, dir.path()));
  EXPECT_EQ(tags, (Lines{"one", "two"}));
  Lines words;
  WriteFile(dir.File("Dictionary.TXT"), "apple\nbanana\n");
  ASSERT_TRUE(ReadDictionary(words, dir.path()));
  EXPECT_EQ(words, (Lines{"apple", "banana"}));
}

TEST(DataFolders, CreatedOneLevelAndFoundUnderAnyCase) {
  TempDir dir;
  // EnsureFolder creates the folder one level deep and returns its path with a trailing slash. An
  // existing folder in another letter case is reused under that spelling, and FolderPath returns
  // the default spelling without creating anything.
  EXPECT_EQ(EnsureFolder(DataFolder::Logs, dir.path()), dir.File("logs/"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("logs")));
  std::filesystem::create_directory(dir.File("Cache"));
  EXPECT_EQ(FolderPath(DataFolder::Cache, dir.path()), dir.File("Cache/"));
  EXPECT_EQ(EnsureFolder(DataFolder::Cache, dir.path()), dir.File("Cache/"));
  EXPECT_EQ(FolderPath(DataFolder::RtfImages, dir.path()), dir.File("rtfimages/"));
  // No parent folders are made.
  EXPECT_EQ(EnsureFolder(DataFolder::Skins, dir.File("missing/")), "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
  // A file in the way is not a folder.
  WriteFile(dir.File("skins"), "x");
  EXPECT_EQ(EnsureFolder(DataFolder::Skins, dir.path()), "");
}

TEST(DataFolders, PartialDownloadsAreDeletedOnlyInTheThreeDownloadFolders) {
  TempDir dir;
  for (const char* f : {"visagio", "RtfImages", "cheeta_avs", "logs", "rtfimages"})
    std::filesystem::create_directory(dir.File(f));
  for (const char* f : {"visagio/a.jpg.$$$", "visagio/keep.jpg", "RtfImages/s.gif.$$$", "rtfimages/t.$$$",
                        "cheeta_avs/cheeta_x.jpg.$$$", "logs/day.txt.$$$", "top.$$$", "visagio/x.$$$.jpg"})
    WriteFile(dir.File(f), "partial");
  std::filesystem::create_directory(dir.File("visagio/folder.$$$"));
  // Four files are deleted: those whose names end in ".$$$" in visagio, in both spellings of
  // rtfimages, and in cheeta_avs. A folder named ".$$$", a name with ".$$$" in the middle, and
  // files in logs or at the top level stay.
  EXPECT_EQ(DeletePartialDownloads(dir.path()), 4);
  EXPECT_EQ(Names(dir.File("visagio")), (Lines{"folder.$$$", "keep.jpg", "x.$$$.jpg"}));
  EXPECT_TRUE(Names(dir.File("RtfImages")).empty());
  EXPECT_TRUE(Names(dir.File("rtfimages")).empty());
  EXPECT_TRUE(Names(dir.File("cheeta_avs")).empty());
  EXPECT_TRUE(std::filesystem::exists(dir.File("logs/day.txt.$$$")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("top.$$$")));
  EXPECT_EQ(DeletePartialDownloads(dir.File("nonexistent/")), 0);
}

}  // namespace
}  // namespace zorbit

namespace zorbit {
namespace {

// With no picture present, the call returns false and creates no folder. The picture is found as
// "ZORBIT.JPG" and ends up as "zorbit.jpg" inside the existing RtfImages folder.
TEST(DataFolders, WelcomePictureMovesIntoRtfImages) {
  testing::TempDir dir;
  EXPECT_FALSE(MoveWelcomePicture(dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir.File("rtfimages")));
  testing::WriteFile(dir.File("ZORBIT.JPG"), "jpeg");
  std::filesystem::create_directory(dir.File("RtfImages"));
  ASSERT_TRUE(MoveWelcomePicture(dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir.File("ZORBIT.JPG")));
  EXPECT_EQ(testing::ReadFile(dir.File("RtfImages/zorbit.jpg")), "jpeg");
}

}  // namespace
}  // namespace zorbit
