/*
 * Turns list files into lines and back, and loads and saves the named lists of a ListsModel.
 * Reading goes FindPathAnyCase, then ReadFileBounded, then SplitListLines. Writing goes
 * JoinListLines, then WriteFileOneSpelling. Each loader changes a list only when its file was
 * read, so missing files keep the model's defaults. Old file names are migrated by writing the new
 * file before deleting the old one.
 */
#include "state/list_files.h"

#include <algorithm>
#include <cstdio>

#include "platform/app_dir.h"
#include "platform/atomic_file.h"
#include "platform/file_case.h"

namespace zorbit {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

void RemoveAllSpellings(const std::string& folder, const std::string& name) {
  for (const std::string& p : FindAllSpellings(folder, name)) ::remove(p.c_str());
}

// Puts `current` first unless the list holds it in exactly that spelling.
void PutCurrentFirst(std::vector<std::string>& list, const std::string& current) {
  // An empty current name leaves the list as it is.
  if (current.empty()) return;
  for (const auto& l : list)
    if (l == current) return;
  std::vector<std::string> out{current};
  for (auto& l : list)
    if (!EqualsIgnoreCase(l, current)) out.push_back(std::move(l));
  list = std::move(out);
}

// Reads an old file into `lines`, writes it under the new name, and only
// then deletes the old one, so a failure half-way loses nothing.
bool Migrate(const std::string& base, const char* old_name, const char* new_name,
             std::vector<std::string>& lines) {
  if (!ReadListFile(base, old_name, lines)) return false;
  // When the write fails, the old file stays. True is still returned because `lines` holds the old
  // contents.
  if (WriteListFile(base, new_name, lines)) RemoveAllSpellings(base, old_name);
  return true;
}

}  // namespace

std::vector<std::string> SplitListLines(std::string_view text, bool keep_blank) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::string line;
    line.reserve(std::min(end - pos, kMaxListLineBytes));
    // The cap counts bytes kept after NULs are dropped. The rest of an over-long line is skipped,
    // not carried to the next line.
    for (std::size_t i = pos; i < end && line.size() < kMaxListLineBytes; ++i)
      if (text[i] != '\0') line.push_back(text[i]);
    if (keep_blank || !line.empty()) lines.push_back(std::move(line));
    if (end < text.size()) {
      // CR LF counts as one break, and a lone CR or LF as one break. Example: "a\r\n\r\nb" gives
      // {"a","","b"} with keep_blank and {"a","b"} without. A trailing break adds no empty last
      // line.
      if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
      ++end;
    }
    pos = end;
  }
  return lines;
}

std::string JoinListLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    for (char c : l) {
      if (c == '\0') continue;
      out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    out += "\r\n";
  }
  return out;
}

bool ReadListFile(const std::string& folder, const std::string& name, std::vector<std::string>& lines,
                  bool keep_blank) {
  const std::string path = FindPathAnyCase(FolderOrAppDir(folder), name);
  std::string text;
  // On failure `lines` is left untouched.
  if (path.empty() || !ReadFileBounded(path, kMaxListFileBytes, text)) return false;
  lines = SplitListLines(text, keep_blank);
  return true;
}

bool WriteListFile(const std::string& folder, const std::string& name, const std::vector<std::string>& lines) {
  return WriteFileOneSpelling(FolderOrAppDir(folder), name, JoinListLines(lines));
}

std::vector<std::string> RemoveCaseDuplicates(const std::vector<std::string>& lines) {
  SortedList seen;
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (seen.Add(l)) out.push_back(l);
  return out;
}

void LoadMainWindowLists(ListsModel& lists, const std::string& folder) {
  const std::string base = FolderOrAppDir(folder);
  std::vector<std::string> lines;

  // Fade colours: an old "Fade.Text" is moved to "Fade.Txt" first.
  Migrate(base, kOldFadeFile, kFadeFile, lines);
  if (ReadListFile(base, kFadeFile, lines)) lists.fadeColours = lines;

  if (ReadListFile(base, kNeverIgnoreFile, lines)) lists.neverIgnore = SortedList(lines);

  if (ReadListFile(base, kFriendsAliasFile, lines)) {
    lists.friendsAlias = lines;
  } else if (Migrate(base, kOldFriendsListFile, kFriendsAliasFile, lines)) {
    lists.friendsAlias = lines;
  }

  if (ReadListFile(base, kIgnoredFile, lines)) lists.ignored = SortedList(lines);
  if (ReadListFile(base, kLocalFriendsFile, lines)) lists.localFriends = SortedList(lines);

  if (ReadListFile(base, kHackersDictFile, lines)) {
    lists.hackersDict.clear();
    for (const auto& l : lines)
      if (IsAsciiLetter(l[0])) lists.hackersDict.emplace_back(l[0], l.substr(1));
  }
}

void LoadStartupLists(ListsModel& lists, const std::string& folder) {
  const std::string base = FolderOrAppDir(folder);
  std::vector<std::string> lines;
  if (ReadListFile(base, kUrlsFile, lines)) lists.urls = lines;
  if (ReadListFile(base, kEmotesFile, lines)) lists.emotes = lines;
  // The four quick rooms are positional: a blank line is an unset key.
  if (ReadListFile(base, kHotKeysFile, lines, /*keep_blank=*/true)) {
    // Lines beyond the quick-room count are ignored, and missing ones become empty.
    for (std::size_t i = 0; i < lists.quickRooms.size(); ++i)
      lists.quickRooms[i] = i < lines.size() ? lines[i] : std::string();
  }
  if (ReadListFile(base, kServerRoomsFile, lines)) lists.serverRooms = SortedList(lines);
}

void LoadLoginLists(ListsModel& lists, const std::string& folder) {
  const std::string base = FolderOrAppDir(folder);
  std::vector<std::string> lines;
  if (ReadListFile(base, kLoginNamesFile, lines)) lists.loginNames = lines;
  if (ReadListFile(base, kLoginRoomsFile, lines)) lists.loginRooms = lines;
}

void LoadRecentRooms(ListsModel& lists, const std::string& folder) {
  std::vector<std::string> lines;
  if (ReadListFile(FolderOrAppDir(folder), kRecentRoomsFile, lines)) lists.recentRooms = lines;
}

bool SaveLists(const ListsModel& lists, const std::string& folder) {
  const std::string base = FolderOrAppDir(folder);
  bool ok = true;
  // The write comes before `&& ok`, so every file is still written after an earlier failure.
  ok = WriteListFile(base, kNeverIgnoreFile, lists.neverIgnore.lines()) && ok;
  ok = WriteListFile(base, kIgnoredFile, lists.ignored.lines()) && ok;
  ok = WriteListFile(base, kUrlsFile, lists.urls) && ok;
  ok = WriteListFile(base, kEmotesFile, lists.emotes) && ok;
  ok = WriteListFile(base, kFriendsAliasFile, lists.friendsAlias) && ok;
  ok = WriteListFile(base, kFadeFile, lists.fadeColours) && ok;
  ok = WriteListFile(base, kHotKeysFile, {lists.quickRooms.begin(), lists.quickRooms.end()}) && ok;
  return ok;
}

bool SaveLoginLists(ListsModel& lists, const std::string& current_name, const std::string& current_room,
                    const std::string& folder) {
  const std::string base = FolderOrAppDir(folder);
  lists.loginNames = RemoveCaseDuplicates(lists.loginNames);
  PutCurrentFirst(lists.loginNames, current_name);
  lists.loginRooms = RemoveCaseDuplicates(lists.loginRooms);
  PutCurrentFirst(lists.loginRooms, current_room);
  bool ok = true;
  ok = WriteListFile(base, kLoginNamesFile, lists.loginNames) && ok;
  ok = WriteListFile(base, kLoginRoomsFile, lists.loginRooms) && ok;
  ok = WriteListFile(base, kServerRoomsFile, lists.serverRooms.lines()) && ok;
  return ok;
}

bool SaveLocalFriends(const ListsModel& lists, const std::string& folder) {
  // An empty list writes nothing, so an existing file keeps its old contents.
  if (lists.localFriends.empty()) return true;
  return WriteListFile(FolderOrAppDir(folder), kLocalFriendsFile, lists.localFriends.lines());
}

bool SaveRecentRooms(const ListsModel& lists, const std::string& folder) {
  return WriteListFile(FolderOrAppDir(folder), kRecentRoomsFile, lists.recentRooms);
}

bool ReadTagLines(std::vector<std::string>& lines, const std::string& folder) {
  return ReadListFile(FolderOrAppDir(folder), kTagsFile, lines);
}

bool ReadDictionary(std::vector<std::string>& words, const std::string& folder) {
  return ReadListFile(FolderOrAppDir(folder), kDictionaryFile, words);
}

}  // namespace zorbit
