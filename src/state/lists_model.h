#pragma once
// The persistent lists as plain values. The subsystems that use a list own
// its behaviour; list_files.h loads and saves them.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "state/sorted_list.h"

namespace zorbit {

struct ListsModel {
  SortedList ignored;                     // "Ignored.txt": ignored ids
  SortedList neverIgnore;                 // "NeverIgnore.txt"
  std::vector<std::string> friendsAlias;  // "FriendsAlias.txt": id + "," + alias
  SortedList localFriends;                // "localfriends.txt": local buddy list
  std::vector<std::string> urls;          // "Urls.txt"
  std::vector<std::string> emotes;        // "emotes.txt"
  // "Fade.Txt": RRGGBB colours; red, green, blue when there is no file.
  std::vector<std::string> fadeColours = {"FF0000", "00FF00", "0000FF"};
  std::array<std::string, 4> quickRooms;  // "hotkeys.txt": rooms of F6, F7, F8, F9
  // "HackersDict.Txt": a letter and its replacement text.
  std::vector<std::pair<char, std::string>> hackersDict;
  std::vector<std::string> loginNames;    // "set1.dat": the login dialog's ids
  std::vector<std::string> loginRooms;    // "set3.dat": the login dialog's rooms
  std::vector<std::string> recentRooms;   // "set4.dat": "Recent Rooms"
  SortedList serverRooms;                 // "serverroomlist.txt": chat servers
};

}  // namespace zorbit
