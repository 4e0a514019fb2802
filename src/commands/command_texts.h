#pragma once
// The texts the "/" commands post or show, computed from plain values so
// that they can be checked without a running client: durations, dates and
// countdowns, the system and disk summaries, the room's gender and client
// counts, a user's report, the friends in the room, the ignore pattern.
#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// " D days, H Hours, M Minutes, S Seconds." with the singular form for a
// value of exactly 1 (" day, ", " Hour, ", " Minute, ", " Second.").
// Negative counts read as 0.
std::string FormatDuration(std::int64_t seconds);

// "Monday, December 12, 2026,  at 09:05 PM": the locale's long weekday and
// month names, the day without a leading zero, the hour on the 12-hour
// clock with two digits.
std::string LongDateText(const QDateTime& when);

// The date-time of a user's record (days since 1899-12-30, the fraction is
// the time of day) as a local date-time; nullopt unless it is a real date
// between the years 2001 and 9999 (a peer's number can be anything).
std::optional<QDateTime> RecordDateTime(double days);

// D " Days or " H " hours until " what: the whole days and hours from `now`
// to the next `month`/`day` at 00:00:01 (this year's when still ahead,
// else next year's).
std::string CountdownText(const QDateTime& now, int month, int day, std::string_view what);

// "You have " H "hr[s] and " M "min[s] left to the event \"" name "\"": the
// distance, either way, between now and the event's time of day ("17:00";
// a part that does not read as a number counts as 0).
std::string EventCountdownText(std::string_view name, std::string_view time_text, const QTime& now);

// "RootPath : " root "'s Info, Free Meg : " F " Total Meg : " T, in whole
// MiB.
std::string DiskSpaceText(std::string_view root, std::uint64_t free_bytes, std::uint64_t total_bytes);

// What the system summary says about the machine.
struct SystemFacts {
  std::string system = "Linux";  // "Windows", "Linux", ...
  int major = 0;
  int minor = 0;
  std::string build;
  std::string update;
  std::uint64_t total_memory = 0;      // bytes
  std::uint64_t available_memory = 0;  // bytes
  std::string product;                 // "Debian GNU/Linux 12 (bookworm)"
  std::string cpu;                     // empty: no extended part
  std::optional<std::int64_t> installed_days_ago;
};
std::string SystemSummaryText(const SystemFacts& facts);

// One user of the room's list as the counts see it.
struct RoomCensusUser {
  std::string name;
  std::string attributes;  // key 113 as stored; empty: not counted by gender
  std::string gender;      // the class word of the attributes ("Male", ...)
  std::string client;      // detected chat client
  int posts = 0;
};

// "There are: " M " Males and " F " Females in this room... (" U
// " Unknown?) (" N " ignored)". `users` in list order.
std::string GenderCountText(const std::vector<RoomCensusUser>& users, int ignored);
// " a, b, c" for the users of that gender word, last of the list first.
std::string GenderListText(const std::vector<RoomCensusUser>& users, std::string_view gender);
// "Client Count, Zorbit: 1 , ... (" Y " Yet To Detect. Detected, " U " are
// unknown (Messenger/Parlo/etc) )".
std::string ClientCensusText(const std::vector<RoomCensusUser>& users);

// "/info": "User: " id "'s info " summary " Joined the room " H " hours,
// and " M " minutes ago." [" Local Time,  " date] " Posts Made: " P
// " Total Posts Blocked: " B. `joined` and `local_time` are record
// date-times (days since 1899-12-30); `now` likewise.
struct UserReport {
  std::string id;
  std::string summary;  // the "Nick Name: ..." part
  double joined = 0;
  double local_time = 0;
  int posts = 0;
  int blocked = 0;
};
std::string UserReportText(const UserReport& report, double now);

// The friends (sorted, walked last to first) that `present` says are in the
// room, each as its greeting name, joined with ", ".
std::string FriendsInRoomText(const std::vector<std::string>& friends,
                              const std::function<bool(const std::string&)>& present,
                              const std::function<std::string(const std::string&)>& greeting_name);

// The friendly short name of an id: its longest word (letters only, the
// first in alphabetical order among equals), replaced by `custom_name`
// when there is one, cut to four characters when the id is one word, first
// letter in upper case. "john_smith22" gives "Smith", "xxbabe" "Xxba".
std::string GreetingName(std::string_view id, std::string_view custom_name = {});

// "/ignore" with a "*": the text before the first "*"; nullopt when the
// argument has no "*". An empty pattern comes back empty (refused by the
// caller: it would match everyone).
std::optional<std::string> IgnorePattern(std::string_view argument);
// The permanent filter text (comma-separated) with `pattern` added unless
// it is already there.
std::string PermanentFilterWith(std::string_view filter, std::string_view pattern);

// The smiley search of an emote line: the first position (1-based, in the
// trimmed line) where a smiley code begins, or -1. `match_at` gives the
// length of the code at a position, 0 when none.
int SmileyPosition(std::string_view line,
                   const std::function<std::size_t(std::string_view, std::size_t)>& match_at);

// A line typed with a leading ":": posted unchanged (a smiley such as ":)")
// or as an emote of the rest.
bool EmoteLineIsSmiley(std::string_view line, bool messenger_style, int smiley_position);

}  // namespace zorbit
