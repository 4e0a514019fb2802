#pragma once
// Reading and writing the list files of the program folder. Every list file
// is lines separated by CR LF, read and written whole. Reading accepts LF or
// CR alone, drops NUL bytes and (except where a line's position matters)
// blank lines, and finds the file under any letter case; writing uses one
// spelling and replaces the file atomically. A missing file leaves its list
// as it was (empty, or the default).
#include <string>
#include <string_view>
#include <vector>

#include "state/lists_model.h"

namespace zorbit {

// File names as written.
inline constexpr const char* kIgnoredFile = "Ignored.txt";
inline constexpr const char* kNeverIgnoreFile = "NeverIgnore.txt";
inline constexpr const char* kFriendsAliasFile = "FriendsAlias.txt";
inline constexpr const char* kOldFriendsListFile = "FriendsList.txt";
inline constexpr const char* kLocalFriendsFile = "localfriends.txt";
inline constexpr const char* kUrlsFile = "Urls.txt";
inline constexpr const char* kEmotesFile = "emotes.txt";
inline constexpr const char* kFadeFile = "Fade.Txt";
inline constexpr const char* kOldFadeFile = "Fade.Text";
inline constexpr const char* kHotKeysFile = "hotkeys.txt";
inline constexpr const char* kHackersDictFile = "HackersDict.Txt";
inline constexpr const char* kTagsFile = "Tags.Txt";
inline constexpr const char* kLoginNamesFile = "set1.dat";
inline constexpr const char* kLoginRoomsFile = "set3.dat";
inline constexpr const char* kRecentRoomsFile = "set4.dat";
inline constexpr const char* kServerRoomsFile = "serverroomlist.txt";
inline constexpr const char* kDictionaryFile = "dictionary.txt";

// A list file larger than this is read up to this size.
inline constexpr std::size_t kMaxListFileBytes = 16u << 20;
// A line longer than this is cut to it.
inline constexpr std::size_t kMaxListLineBytes = 65535;

// Splits file text into lines (CR LF, LF or CR), without NUL bytes.
std::vector<std::string> SplitListLines(std::string_view text, bool keep_blank);
// Joins lines with CR LF after each; a line break inside a line becomes a blank.
std::string JoinListLines(const std::vector<std::string>& lines);

// Reads `folder` + `name` (any letter case). False when there is no such file.
bool ReadListFile(const std::string& folder, const std::string& name, std::vector<std::string>& lines,
                  bool keep_blank = false);
// Writes the lines under exactly `name`. False on failure.
bool WriteListFile(const std::string& folder, const std::string& name, const std::vector<std::string>& lines);

// Of lines equal ignoring case, keeps the first.
std::vector<std::string> RemoveCaseDuplicates(const std::vector<std::string>& lines);

// All functions below take the program folder ending with "/"; empty means
// AppDir().

// At main-window creation: the fade colours (moving an old "Fade.Text" to
// "Fade.Txt" first), "NeverIgnore.txt", "FriendsAlias.txt" (moving an old
// "FriendsList.txt" to it when it is missing), "Ignored.txt",
// "localfriends.txt" and "HackersDict.Txt".
void LoadMainWindowLists(ListsModel& lists, const std::string& folder = {});
// At start-up: "Urls.txt", "emotes.txt", the first four lines of
// "hotkeys.txt" and "serverroomlist.txt".
void LoadStartupLists(ListsModel& lists, const std::string& folder = {});
// "set1.dat" and "set3.dat" into the login dialog's lists, when they exist.
void LoadLoginLists(ListsModel& lists, const std::string& folder = {});
// "set4.dat" into the recent rooms.
void LoadRecentRooms(ListsModel& lists, const std::string& folder = {});

// Writes "NeverIgnore.txt", "Ignored.txt", "Urls.txt", "emotes.txt",
// "FriendsAlias.txt", "Fade.Txt" and "hotkeys.txt" (exactly four lines).
// Returns false when any write failed (the others are still written).
bool SaveLists(const ListsModel& lists, const std::string& folder = {});
// Removes case duplicates from the two login lists (the first is kept);
// the dialog's current name (room) is put first when the list does not hold
// it in exactly that spelling, replacing any other spelling of it; then
// writes "set1.dat", "set3.dat" and "serverroomlist.txt". The lists in
// `lists` are updated to what was written.
bool SaveLoginLists(ListsModel& lists, const std::string& current_name, const std::string& current_room,
                    const std::string& folder = {});
// "localfriends.txt", written only when the list is not empty.
bool SaveLocalFriends(const ListsModel& lists, const std::string& folder = {});
// "set4.dat".
bool SaveRecentRooms(const ListsModel& lists, const std::string& folder = {});

// The tag lines of "Tags.Txt", read each time they are needed. False when
// the file does not exist.
bool ReadTagLines(std::vector<std::string>& lines, const std::string& folder = {});
// The auto-complete words of "dictionary.txt".
bool ReadDictionary(std::vector<std::string>& words, const std::string& folder = {});

}  // namespace zorbit
