#pragma once
// Settings files of sections and keys ("[Section]" lines, then "Key=Value"
// lines), with the semantics of the Windows profile-string functions the
// client was built on: section and key names match without regard to letter
// case, values are stored as written (surrounding blanks are not kept), a
// missing key reads as the caller's default, and the first write creates the
// file. Lines that are neither a section, a key nor a comment are kept as
// they are and otherwise ignored.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace zorbit {

class ProfileFile {
 public:
  // Files larger than this are read only up to this size (the rest is lost
  // on the next save, which is better than refusing to start).
  static constexpr std::size_t kMaxFileBytes = 8u << 20;
  // A value longer than this reads as its first kMaxValueBytes bytes.
  static constexpr std::size_t kMaxValueBytes = 65535;

  ProfileFile() = default;

  // Parses text in any line-end convention (CR LF, LF or CR).
  static ProfileFile Parse(std::string_view text);
  // Reads `path`; a missing or unreadable file gives an empty profile.
  static ProfileFile Load(const std::string& path);

  // The text as saved: CR LF line ends; untouched lines come out as read.
  std::string Serialize() const;
  // Writes the whole file atomically. Returns false on failure.
  bool Save(const std::string& path, FileAccess access = FileAccess::Normal) const;

  bool HasKey(std::string_view section, std::string_view key) const;
  // When a section occurs more than once, its keys are looked up in every
  // occurrence, the first in the file winning.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  // Decimal (optional sign) or hexadecimal ("0x" or "$") text; anything else,
  // or a value outside the int range, gives `def`.
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  // As ReadInteger; any number other than 0 is true.
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // Decimal text with "." or "," as the decimal separator; else `def`.
  double ReadFloat(std::string_view section, std::string_view key, double def) const;

  // Replaces the first occurrence of the key, or adds it at the end of the
  // section's first occurrence, or adds the section at the end of the file.
  // Line breaks in `value` are written as blanks so a value stays one line.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, long long value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);

  // Section names in file order (a repeated section once).
  std::vector<std::string> Sections() const;
  // Key names of a section in file order (a repeated key once).
  std::vector<std::string> Keys(std::string_view section) const;
  void EraseSection(std::string_view section);
  void EraseKey(std::string_view section, std::string_view key);

 private:
  struct Line {
    enum Kind { Other, Section, Key } kind = Other;
    std::string raw;    // the line as read (Other) or as it will be written
    std::string name;   // section name (Section) or key name (Key), trimmed
    std::string value;  // Key: the value, trimmed
  };
  const Line* FindKey(std::string_view section, std::string_view key) const;
  Line* FindKey(std::string_view section, std::string_view key);
  std::vector<Line> lines_;
};

// Whether WriteString then ReadString gives `value` back unchanged: no line
// break or NUL byte, no blank or tab at either end, not too long.
bool ProfileValueRoundTrips(std::string_view value);

// Number parsers shared with other readers of settings text.
bool ParseProfileInteger(std::string_view text, long long min, long long max, long long& out);
bool ParseProfileFloat(std::string_view text, double& out);

// A server's host and port as a settings section names them
// ("WebLoginHost" / "WebLoginPort"): each only when it is usable (a host
// name without blanks, ":" or "/", at most 255 bytes; a port 1..65535).
struct ProfileHostPort {
  std::optional<std::string> host;
  std::optional<int> port;
};
ProfileHostPort ReadProfileHostPort(const ProfileFile& ini, const std::string& section, const std::string& host_key,
                                    const std::string& port_key);

// A web server of the client as config.ini "[Servers]" of the program
// folder names it: each of `host` and `port` is replaced only by a usable
// value; both stay when the file is missing.
void LoadConfigServer(const std::string& host_key, const std::string& port_key, std::string& host,
                      std::uint16_t& port);

}  // namespace zorbit
