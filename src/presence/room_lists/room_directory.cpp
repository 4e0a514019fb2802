#include "presence/room_lists/room_directory.h"

#include <algorithm>
#include <array>

namespace zorbit {
namespace {

constexpr std::size_t kInstanceOffset = 4;      // from the end of the name
constexpr std::size_t kShortLastInstance = 24;  // a last entry this long or shorter is dropped
constexpr std::size_t kMaxCount = 9;            // digits of a number, users or voice count

// The next line of `body` from `pos` (without its LF and a CR before it);
// false at the end.
bool NextLine(std::string_view body, std::size_t& pos, std::string_view& line) {
  if (pos >= body.size()) return false;
  std::size_t end = body.find('\n', pos);
  if (end == std::string_view::npos) end = body.size();
  line = body.substr(pos, end - pos);
  pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// A field as shown: control bytes dropped, at most kMaxDirectoryField bytes.
std::string Shown(std::string_view field) {
  std::string out;
  out.reserve(std::min(field.size(), kMaxDirectoryField));
  for (char c : field) {
    if (out.size() == kMaxDirectoryField) break;
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
  }
  return out;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool Count(std::string_view field) {
  return !field.empty() && field.size() <= kMaxCount &&
         std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char* LevelPrefix(std::string_view level) {
  static constexpr std::array<const char*, 5> kPrefixes = {" ", "|_ ", "|__ ", "|___ ", "|____ "};
  if (level.size() != 1 || level[0] < '1' || level[0] > '5') return nullptr;
  return kPrefixes[static_cast<std::size_t>(level[0] - '1')];
}

// One instance "number:users:voice" of a room line: its entry, or false.
bool InstanceEntry(const std::string& id, const std::string& name, std::string_view instance,
                   DirectoryEntry& entry) {
  const std::size_t a = instance.find(':');
  if (a == std::string_view::npos) return false;
  const std::size_t b = instance.find(':', a + 1);
  if (b == std::string_view::npos) return false;
  const std::string_view number = instance.substr(0, a);
  const std::string_view users = instance.substr(a + 1, b - a - 1);
  const std::string_view voice = instance.substr(b + 1);
  if (!Count(number) || !Count(users) || !Count(voice)) return false;
  // Built by appending into reserved strings: a directory of a megabyte
  // makes tens of thousands of these.
  entry.id = id;
  entry.join.clear();
  entry.join.reserve(name.size() + 1 + number.size());
  entry.join.append(name).append(1, ':').append(number);
  entry.text.clear();
  entry.text.reserve(id.size() + entry.join.size() + users.size() + voice.size() + 23);
  entry.text.append(id).append(1, ':').append(entry.join).append(" ( Users: ").append(users);
  entry.text.append(" V Users: ").append(voice).append(1, ')');
  return true;
}

}  // namespace

std::vector<DirectoryEntry> ParseRoomCategories(std::string_view body, std::size_t max_entries) {
  std::vector<DirectoryEntry> out;
  // The tab count says how many lines there are at most; the body's end
  // and the first line without a tab end the list sooner.
  const auto tabs = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\t'));
  std::size_t pos = 0;
  std::string_view line;
  for (std::size_t i = 0; i < tabs && out.size() < max_entries && NextLine(body, pos, line); ++i) {
    const std::size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) break;
    const std::size_t tab2 = line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    const char* prefix = LevelPrefix(line.substr(tab1 + 1, tab2 - tab1 - 1));
    const std::string id = Shown(Trimmed(line.substr(0, tab1)));
    // An id the list's text could not give back (blank, or holding the
    // ":" or blank that ends it) names no category.
    if (!prefix || id.empty() || id.find_first_of(": ") != std::string::npos) continue;
    out.push_back({prefix + id + ":" + Shown(line.substr(tab2 + 1)), id, {}});
  }
  return out;
}

std::vector<DirectoryEntry> ParseRoomList(std::string_view body, std::size_t max_entries) {
  std::vector<DirectoryEntry> out;
  std::size_t pos = 0;
  std::string_view line;
  while (out.size() < max_entries && NextLine(body, pos, line)) {
    if (line == kPrivateRoomsLine) {
      out.push_back({std::string(kPrivateRoomsEntry), {}, {}});
      continue;
    }
    const std::size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos) continue;
    const std::size_t name_end = line.find('\t', tab1 + 1);
    if (name_end == std::string_view::npos || name_end + kInstanceOffset > line.size()) continue;
    const std::string id = Shown(line.substr(0, tab1));
    const std::string name = Shown(line.substr(tab1 + 1, name_end - tab1 - 1));
    std::string_view instances = line.substr(name_end + kInstanceOffset);
    DirectoryEntry entry;
    for (std::size_t comma = instances.find(','); comma != std::string_view::npos && out.size() < max_entries;
         comma = instances.find(',')) {
      if (InstanceEntry(id, name, instances.substr(0, comma), entry)) out.push_back(std::move(entry));
      instances.remove_prefix(comma + 1);
    }
    if (out.size() < max_entries && InstanceEntry(id, name, instances, entry) &&
        entry.text.size() > kShortLastInstance) {
      out.push_back(std::move(entry));
    }
  }
  return out;
}

std::vector<DirectoryEntry> ParseCrvnRoomNames(std::string_view names, std::size_t max_entries) {
  std::vector<DirectoryEntry> out;
  while (out.size() < max_entries) {
    const std::size_t comma = names.find(',');
    const std::string name = Shown(names.substr(0, comma));
    if (!name.empty()) out.push_back({name, {}, name});
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return out;
}

std::string CategoryIdOfText(std::string_view text) {
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return {};
  const std::size_t colon = text.find(':', space);
  if (colon == std::string_view::npos) return {};
  return std::string(Trimmed(text.substr(space, colon - space)));
}

}  // namespace zorbit
