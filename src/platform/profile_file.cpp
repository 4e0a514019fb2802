/*
 * Keeps a settings file as a list of lines, each tagged Section, Key or Other with its trimmed
 * name and value. Each line also keeps its raw text, so Serialize writes untouched lines back
 * exactly as they were read. Lookups walk the list from the top and track whether the last header
 * matched the wanted section, so a section split into several blocks is searched in all of them.
 * Writes update raw together with value or insert new lines, and erasing rebuilds the list. Load
 * and Save wrap Parse and Serialize with bounded reading and atomic writing, and the number
 * parsers serve the typed reads and ReadProfileHostPort.
 */
#include "platform/profile_file.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/app_dir.h"
#include "platform/file_case.h"

namespace zorbit {
namespace {

// NUL counts as a blank, so trailing NUL bytes are trimmed like trailing spaces.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\0'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Each CR or LF becomes a space rather than being dropped, so "a\r\nb" becomes "a  b" with two
// spaces.
std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

bool ProfileValueRoundTrips(std::string_view value) {
  if (value.size() > ProfileFile::kMaxValueBytes) return false;
  // The explicit length 3 puts the NUL into the set of searched bytes, which a plain literal would
  // end before.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
  // A value with a blank or tab at either end would come back trimmed, for example " x" reads back
  // as "x".
  return Trim(value).size() == value.size();
}

bool ParseProfileInteger(std::string_view text, long long min, long long max, long long& out) {
  std::string_view s = Trim(text);
  bool negative = false;
  // One sign is taken before any base prefix. So "-0x10" parses as -16, while "0x-10" fails
  // because from_chars into an unsigned type takes no sign.
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  // "0x" alone goes to from_chars as decimal, where the 'x' stops the parse and it fails; "$1F"
  // gives 31.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  } else if (s.size() > 1 && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  unsigned long long magnitude = 0;
  // A second sign such as "--5" or "-+5" fails here, as do trailing characters.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  // Magnitudes above LLONG_MAX are refused before negating; the [min, max] check then applies, so
  // "70000" against 1..65535 fails.
  if (magnitude > static_cast<unsigned long long>(LLONG_MAX)) return false;
  const long long v = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  if (v < min || v > max) return false;
  out = v;
  return true;
}

bool ParseProfileFloat(std::string_view text, double& out) {
  std::string s(Trim(text));
  // Every comma becomes a point, so "1,5" reads as 1.5, while "1,000.5" ends up with two points
  // and fails.
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty()) return false;
  const char* begin = s.data();
  // from_chars takes a leading '-' itself but not '+', so one '+' is skipped here.
  if (*begin == '+') ++begin;
  double v = 0;
  const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
  // Overflow such as "1e999" fails through ec; "inf" and "nan" parse but are refused by isfinite.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

ProfileFile ProfileFile::Parse(std::string_view text) {
  ProfileFile p;
  std::size_t pos = 0;
  // A final line end adds no empty line: "a\n" parses to one line.
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    Line line;
    line.raw.assign(text.substr(pos, end - pos));
    const std::string_view t = Trim(line.raw);
    // A '[' line without ']' takes the rest of the line as its name, so "[Main" names "Main"; text
    // after ']' is ignored.
    if (!t.empty() && t.front() == '[') {
      const std::size_t close = t.find(']');
      line.kind = Line::Section;
      line.name.assign(Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
    } else if (!t.empty() && t.front() != ';') {
      const std::size_t eq = t.find('=');
      if (eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
        line.kind = Line::Key;
        line.name.assign(Trim(t.substr(0, eq)));
        std::string_view v = Trim(t.substr(eq + 1));
        // Only value is capped at kMaxValueBytes; raw keeps the full line, so an untouched long
        // line is saved in full.
        line.value.assign(v.substr(0, kMaxValueBytes));
      }
    }
    p.lines_.push_back(std::move(line));
    // One line end: CR LF, LF or CR.
    if (end < text.size()) {
      // CR LF is one line end, and a lone CR or LF is one too, so "a\r\r\nb" gives "a", an empty
      // line, then "b".
      if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
      ++end;
    }
    pos = end;
  }
  return p;
}

ProfileFile ProfileFile::Load(const std::string& path) {
  std::string text;
  // When ReadFileBounded reports failure the profile is empty, and a later Save writes only what
  // was added since.
  if (!ReadFileBounded(path, kMaxFileBytes, text)) return {};
  return Parse(text);
}

std::string ProfileFile::Serialize() const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.raw;
    // Each line, the last one included, ends with CR LF.
    out += "\r\n";
  }
  return out;
}

bool ProfileFile::Save(const std::string& path, FileAccess access) const {
  return WriteFileAtomic(path, Serialize(), access);
}

const ProfileFile::Line* ProfileFile::FindKey(std::string_view section, std::string_view key) const {
  bool in = false;
  for (const Line& l : lines_) {
    // Each header turns "in" on or off. Keys before any header are never found, and a repeated
    // section is searched block by block.
    if (l.kind == Line::Section) in = EqualsIgnoreCase(l.name, section);
    else if (in && l.kind == Line::Key && EqualsIgnoreCase(l.name, key)) return &l;
  }
  return nullptr;
}

ProfileFile::Line* ProfileFile::FindKey(std::string_view section, std::string_view key) {
  // The const_cast only removes the const added by the call on the same line.
  return const_cast<Line*>(static_cast<const ProfileFile*>(this)->FindKey(section, key));
}

bool ProfileFile::HasKey(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  const Line* l = FindKey(section, key);
  return l ? l->value : std::string(def);
}

int ProfileFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const Line* l = FindKey(section, key);
  long long v = 0;
  // A value outside the int range gives def rather than being clamped, so "3000000000" reads as
  // def.
  if (!l || !ParseProfileInteger(l->value, INT_MIN, INT_MAX, v)) return def;
  return static_cast<int>(v);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // Text that does not parse gives def, so "yes" or "true" read as the default.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double ProfileFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  const Line* l = FindKey(section, key);
  double v = 0;
  if (!l || !ParseProfileFloat(l->value, v)) return def;
  return v;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Key and value are trimmed and kept to one line. The section is matched as given and is trimmed
  // only when a new header is written.
  const std::string v = OneLine(Trim(value));
  const std::string k = OneLine(Trim(key));
  if (Line* l = FindKey(section, k)) {
    l->value = v;
    // raw is rebuilt from the stored name, so the key keeps its first spelling and any blanks
    // around '=' are dropped.
    l->raw = l->name + "=" + v;
    return;
  }
  Line added;
  added.kind = Line::Key;
  added.name = k;
  added.value = v;
  added.raw = k + "=" + v;
  // After the last key of the section's first occurrence.
  bool in = false, seen = false;
  std::size_t insert_at = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (l.kind == Line::Section) {
      // Stop at the header after the first matching block, so the key lands there even when the
      // section repeats later.
      if (seen) break;
      in = EqualsIgnoreCase(l.name, section);
      if (in) {
        seen = true;
        // In an empty block, the key goes right after the header.
        insert_at = i + 1;
      }
    } else if (in && l.kind == Line::Key) {
      // Only Key lines move the insertion point, so comments after the last key stay after the new
      // one.
      insert_at = i + 1;
    }
  }
  if (seen) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(added));
    return;
  }
  Line header;
  header.kind = Line::Section;
  header.name = OneLine(Trim(section));
  header.raw = "[" + header.name + "]";
  lines_.push_back(std::move(header));
  // A section found nowhere is appended at the end of the file, header first, then the key.
  lines_.push_back(std::move(added));
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
  WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void ProfileFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  // Non-finite values are stored as 0, which ReadFloat can read back.
  if (!std::isfinite(value)) value = 0;
  char buf[64];
  // to_chars without a format gives the shortest text that reads back as the same double: 0.1
  // becomes "0.1".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  WriteString(section, key, ec == std::errc() ? std::string_view(buf, static_cast<std::size_t>(end - buf)) : "0");
}

std::vector<std::string> ProfileFile::Sections() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    if (l.kind != Line::Section) continue;
    bool dup = false;
    // Names are compared without regard to case, and the first spelling is kept, so "[Main]"
    // followed by "[MAIN]" lists only "Main".
    for (const auto& s : out) dup = dup || EqualsIgnoreCase(s, l.name);
    if (!dup) out.push_back(l.name);
  }
  return out;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  bool in = false;
  for (const Line& l : lines_) {
    if (l.kind == Line::Section) {
      in = EqualsIgnoreCase(l.name, section);
    } else if (in && l.kind == Line::Key) {
      bool dup = false;
      for (const auto& k : out) dup = dup || EqualsIgnoreCase(k, l.name);
      // Keys are also compared across every block of the section, without regard to case.
      if (!dup) out.push_back(l.name);
    }
  }
  return out;
}

void ProfileFile::EraseSection(std::string_view section) {
  std::vector<Line> kept;
  bool in = false;
  for (Line& l : lines_) {
    if (l.kind == Line::Section) in = EqualsIgnoreCase(l.name, section);
    // The matching header is itself dropped along with its lines. Every block of the section goes,
    // up to the next header with a different name.
    if (!in) kept.push_back(std::move(l));
  }
  lines_ = std::move(kept);
}

void ProfileFile::EraseKey(std::string_view section, std::string_view key) {
  std::vector<Line> kept;
  bool in = false;
  for (Line& l : lines_) {
    if (l.kind == Line::Section) in = EqualsIgnoreCase(l.name, section);
    // Every matching key in every block is removed, not only the one ReadString would find.
    if (in && l.kind == Line::Key && EqualsIgnoreCase(l.name, key)) continue;
    kept.push_back(std::move(l));
  }
  lines_ = std::move(kept);
}

ProfileHostPort ReadProfileHostPort(const ProfileFile& ini, const std::string& section, const std::string& host_key,
                                    const std::string& port_key) {
  ProfileHostPort out;
  const std::string host = ini.ReadString(section, host_key, "");
  bool host_ok = !host.empty() && host.size() <= 255;
  for (char c : host) {
    // A space, a control byte, ':' or '/' rejects the host, so "a:80" or "a/b" leave host unset.
    if (static_cast<unsigned char>(c) <= 0x20 || c == ':' || c == '/') host_ok = false;
  }
  if (host_ok) out.host = host;
  long long port = 0;
  // Any form ParseProfileInteger takes is accepted within 1..65535, so "0x50" gives 80.
  if (ParseProfileInteger(ini.ReadString(section, port_key, ""), 1, 65535, port)) out.port = static_cast<int>(port);
  return out;
}

void LoadConfigServer(const std::string& host_key, const std::string& port_key, std::string& host,
                      std::uint16_t& port) {
  // config.ini is looked up in the program folder in any letter case; when none exists, both
  // outputs keep their values.
  const std::string path = FindPathAnyCase(AppDir(), "config.ini");
  if (path.empty()) return;
  const ProfileHostPort read = ReadProfileHostPort(ProfileFile::Load(path), "Servers", host_key, port_key);
  // Each output changes only when its own value is usable, so a valid port with a bad host changes
  // only the port.
  if (read.host) host = *read.host;
  if (read.port) port = static_cast<std::uint16_t>(*read.port);
}

}  // namespace zorbit
