/*
 * Builds the texts that "/" commands post or show, from plain values: durations, locale dates,
 * countdowns, system and disk summaries, room census counts, user reports, greeting names, ignore
 * patterns and smiley tests. The functions share no state, and each result depends only on its
 * arguments. Record date-times are day counts since 1899-12-30; RecordDateTime turns them into
 * QDateTime values for LongDateText. Locale names pass through ToCp1252, so the results are CP1252
 * strings.
 */
#include "commands/command_texts.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/cp1252.h"
#include "state/typed_commands.h"

namespace zorbit {
namespace {

// Each suffix carries its own spacing and punctuation, and only exactly 1 takes the singular, so 0
// reads "0 days, ".
std::string Count(std::int64_t value, const char* one, const char* many) {
  return std::to_string(value) + (value == 1 ? one : many);
}

// Pads only single digits: 7 gives "07", 12 stays "12".
std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// Whole number in `text`; 0 when it is not one (or is out of range).
std::int64_t NumberOrZero(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Empty text, trailing junk such as "17abc", or a value out of range all give 0.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Capitalised(std::string word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

std::string FormatDuration(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Example: 90061 seconds gives 1 day, 25 % 24 = 1 Hour, 1501 % 60 = 1 Minute and 1 Second.
  return " " + Count(seconds / 86400, " day, ", " days, ") + Count(seconds / 3600 % 24, " Hour, ", " Hours, ") +
         Count(seconds / 60 % 60, " Minute, ", " Minutes, ") + Count(seconds % 60, " Second.", " Seconds.");
}

std::string LongDateText(const QDateTime& when) {
  const QLocale locale = QLocale::system();
  const QDate date = when.date();
  const QTime time = when.time();
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  return ToCp1252(locale.dayName(date.dayOfWeek(), QLocale::LongFormat)) + ", " +
         ToCp1252(locale.monthName(date.month(), QLocale::LongFormat)) + " " + std::to_string(date.day()) + ", " +
         std::to_string(date.year()) + ",  at " + TwoDigits(hour12) + ":" + TwoDigits(time.minute()) +
         (time.hour() < 12 ? " AM" : " PM");
}

std::optional<QDateTime> RecordDateTime(double days) {
  // 2001-01-01 and 9999-12-31 as days since 1899-12-30.
  constexpr double kFirst = 36892.0;
  constexpr double kLast = 2958465.0;
  // The bound kLast + 1 admits every moment of the last day but not the midnight after it.
  if (!std::isfinite(days) || days < kFirst || days >= kLast + 1) return std::nullopt;
  const double whole = std::floor(days);
  // The min keeps a fraction that rounds up to a whole day at 23:59:59, so addSecs cannot wrap it
  // to midnight of the same date.
  const int seconds = static_cast<int>(std::min((days - whole) * kSecondsPerDay, kSecondsPerDay - 1));
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
  return QDateTime(date, QTime(0, 0).addSecs(seconds));
}

std::string CountdownText(const QDateTime& now, int month, int day, std::string_view what) {
  QDateTime target(QDate(now.date().year(), month, day), QTime(0, 0, 1));
  // The target is 00:00:01, so once that second has passed on the day itself, the count runs to
  // next year's date.
  if (target <= now) target = QDateTime(QDate(now.date().year() + 1, month, day), QTime(0, 0, 1));
  const qint64 seconds = std::max<qint64>(now.secsTo(target), 0);
  // Hours are the total, not what remains after the days: 2 days and 5 hours reads "2 Days or 53
  // hours".
  return std::to_string(seconds / 86400) + " Days or " + std::to_string(seconds / 3600) + " hours until " +
         std::string(what);
}

std::string EventCountdownText(std::string_view name, std::string_view time_text, const QTime& now) {
  const std::size_t colon = time_text.find(':');
  // Without a colon, substr takes the whole text as hours and minutes stay 0, so "17" means 17:00.
  const std::int64_t hours = NumberOrZero(time_text.substr(0, colon));
  const std::int64_t minutes = colon == std::string_view::npos ? 0 : NumberOrZero(time_text.substr(colon + 1));
  // A number too large to be a time still gives a count, not an overflow.
  const std::int64_t event = std::clamp<std::int64_t>(hours, -1'000'000, 1'000'000) * 3600 +
                             std::clamp<std::int64_t>(minutes, -1'000'000, 1'000'000) * 60;
  // The absolute value makes an event already past count like one ahead: event 17:00 at 18:30
  // gives 1hr and 30min.
  const std::int64_t left = std::llabs(event - now.msecsSinceStartOfDay() / 1000);
  return "You have " + std::to_string(left / 3600) + "hr[s] and " + std::to_string(left / 60 % 60) +
         "min[s] left to the event \"" + std::string(name) + "\"";
}

std::string DiskSpaceText(std::string_view root, std::uint64_t free_bytes, std::uint64_t total_bytes) {
  return "RootPath : " + std::string(root) + "'s Info, Free Meg : " + std::to_string(free_bytes / 1024 / 1024) +
         " Total Meg : " + std::to_string(total_bytes / 1024 / 1024);
}

std::string SystemSummaryText(const SystemFacts& f) {
  std::string text = "Running on " + f.system + ": " + std::to_string(f.major) + "." + std::to_string(f.minor) +
                     " (Build " + f.build + ") " + " update: " + f.update +
                     " Total Memory: " + std::to_string(f.total_memory >> 20) + " Meg / " +
                     "Available memory: " + std::to_string(f.available_memory >> 20) + " Meg";
  // Without a CPU text, the whole extended part is dropped, including the product and the install
  // age.
  if (f.cpu.empty()) return text;
  std::string extended = f.product;
  if (f.installed_days_ago) {
    // A negative install age reads as 0.
    const std::int64_t days = std::max<std::int64_t>(*f.installed_days_ago, 0);
    extended += " was installed " + std::to_string(days / 7) + " Weeks / " + std::to_string(days) + " Days ago.";
  }
  return text + " Extended Info " + extended + " CPU Type - " + f.cpu;
}

std::string GenderCountText(const std::vector<RoomCensusUser>& users, int ignored) {
  int males = 0, females = 0, unknown = 0;
  for (const RoomCensusUser& u : users) {
    // Users with no name or no attributes are skipped, and any other gender word is counted
    // nowhere.
    if (u.name.empty() || u.attributes.empty()) continue;
    males += u.gender == "Male";
    females += u.gender == "Female";
    unknown += u.gender == "Unknown";
  }
  return "There are: " + std::to_string(males) + " Males and " + std::to_string(females) +
         " Females in this room... (" + std::to_string(unknown) + " Unknown?) (" + std::to_string(ignored) +
         " ignored)";
}

std::string GenderListText(const std::vector<RoomCensusUser>& users, std::string_view gender) {
  std::string text;
  // Walks from the end of the list; the first match gets a leading blank and later ones get ", ".
  for (auto it = users.rbegin(); it != users.rend(); ++it) {
    if (it->name.empty() || it->attributes.empty() || it->gender != gender) continue;
    text += (text.empty() ? " " : ", ") + it->name;
  }
  return text;
}

std::string ClientCensusText(const std::vector<RoomCensusUser>& users) {
  // The client's own row is seeded with one, so it is always listed first; users reporting the
  // same name add to it.
  std::vector<std::pair<std::string, int>> rows{{"Zorbit", 1}};
  int yet_to_detect = 0, unknown = 0;
  for (const RoomCensusUser& u : users) {
    if (u.name.empty()) continue;
    if (u.client.empty()) {
      (u.posts != 0 ? unknown : yet_to_detect) += 1;
      continue;
    }
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == u.client; });
    if (row != rows.end()) {
      ++row->second;
    } else {
      rows.emplace_back(u.client, 1);
    }
  }
  std::string text = "Client Count, ";
  for (const auto& [name, count] : rows) {
    // Clients whose names trim to nothing are counted but not listed.
    if (!TrimBlanks(name).empty()) text += name + ": " + std::to_string(count) + " , ";
  }
  // The seeded Zorbit row always writes one entry, so there is always a trailing " , " to cut.
  text.resize(text.size() - 3);
  return text + " (" + std::to_string(yet_to_detect) + " Yet To Detect. Detected, " + std::to_string(unknown) +
         " are unknown (Messenger/Parlo/etc) )";
}

std::string UserReportText(const UserReport& r, double now) {
  // A negative or non-finite span reads as 0.
  const double since = std::isfinite(now - r.joined) ? std::max(now - r.joined, 0.0) : 0.0;
  // Whole seconds first: a day fraction is rarely exact, and 95 minutes
  // must not read as 94.
  const auto minutes = std::llround(std::min(since * kSecondsPerDay, 1e15)) / 60;
  std::string text = "User: " + r.id + "'s info " + r.summary + " Joined the room " + std::to_string(minutes / 60) +
                     " hours, and " + std::to_string(minutes % 60) + " minutes ago.";
  // The local time is added only when it is a real record date in range.
  if (const auto local = RecordDateTime(r.local_time)) text += " Local Time,  " + LongDateText(*local);
  return text + " Posts Made: " + std::to_string(r.posts) + " Total Posts Blocked: " + std::to_string(r.blocked);
}

std::string FriendsInRoomText(const std::vector<std::string>& friends,
                              const std::function<bool(const std::string&)>& present,
                              const std::function<std::string(const std::string&)>& greeting_name) {
  std::string text;
  for (auto it = friends.rbegin(); it != friends.rend(); ++it) {
    if (present(*it)) text += greeting_name(*it) + ", ";
  }
  // Cuts the last ", "; when no friend is present, the text stays empty.
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

std::string GreetingName(std::string_view id, std::string_view custom_name) {
  if (id.empty()) return {};
  std::string s(id);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  // Starts with one empty word. A blank, '.', '_' or digit starts a new word, and any other
  // non-letter is dropped without splitting.
  std::vector<std::string> words(1);
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ' || c == '.' || c == '_' || (c >= '0' && c <= '9')) {
      words.emplace_back();
    } else if (IsLetter(c)) {
      words.back() += ch;
    }
  }
  // Sorting first and then keeping only strictly longer words leaves the alphabetically first of
  // equal length.
  std::sort(words.begin(), words.end());
  std::string picked;
  for (const std::string& w : words) {
    if (w.size() > picked.size()) picked = w;
  }
  if (!custom_name.empty()) picked = std::string(custom_name);
  // When the lowercased id is a single word, the name is cut to four characters: "xxbabe" gives
  // "xxba".
  if (s.size() > 4 && picked == s) picked = s.substr(0, 4);
  // With fewer than two letters picked, the fallback is all letters of the id, or the id itself
  // when it has none: "a1" gives "A".
  if (picked.size() >= 2) return Capitalised(picked);

  std::string letters;
  for (const char c : s) {
    if (IsLetter(static_cast<unsigned char>(c))) letters += c;
  }
  return Capitalised(letters.empty() ? s : letters);
}

std::optional<std::string> IgnorePattern(std::string_view argument) {
  // Only the first "*" counts: "bob*x" gives "bob".
  const std::size_t star = argument.find('*');
  if (star == std::string_view::npos) return std::nullopt;
  return std::string(argument.substr(0, star));
}

std::string PermanentFilterWith(std::string_view filter, std::string_view pattern) {
  if (filter.empty()) return std::string(pattern);
  const std::string entry = "," + std::string(pattern);
  // Entries after the first are stored with a leading comma, and the presence test searches for
  // that comma-prefixed form.
  if (filter.find(entry) != std::string_view::npos) return std::string(filter);
  return std::string(filter) + entry;
}

int SmileyPosition(std::string_view line,
                   const std::function<std::size_t(std::string_view, std::size_t)>& match_at) {
  // Positions count within the trimmed text, not the raw line.
  const std::string_view text = TrimBlanks(line);
  if (!match_at) return -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Returns a 1-based position, so a smiley at the start gives 1.
    if (match_at(text, i) > 0) return static_cast<int>(i) + 1;
  }
  return -1;
}

bool EmoteLineIsSmiley(std::string_view line, bool messenger_style, int smiley_position) {
  if (messenger_style) return smiley_position == 1;
  // In the other style, a smiley at position 1 or 2 counts only when the raw line is shorter than
  // five characters, as ":)" is.
  return (smiley_position == 1 || smiley_position == 2) && line.size() < 5;
}

}  // namespace zorbit
