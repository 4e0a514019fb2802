#pragma once
// Test-side spellings of expected packet bytes, written out independently
// of the builders.
#include <string>
#include <string_view>

namespace zorbit::testing {

inline const std::string kSep("\xC0\x80", 2);
inline const std::string kCSep("\xEA\xAE", 2);

// key FieldSep value FieldSep
inline std::string Kv(std::string_view k, std::string_view v) {
  return std::string(k) + kSep + std::string(v) + kSep;
}
// CrvnFieldSep key CrvnFieldSep value
inline std::string Cf(std::string_view k, std::string_view v) {
  return kCSep + std::string(k) + kCSep + std::string(v);
}
inline std::string Be16(std::size_t n) {
  return {static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)};
}
inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

// A YMSG packet: version and status are 4 bytes, service < 256.
inline std::string YmsgBytes(const std::string& version, int service,
                             const std::string& status,
                             const std::string& session,
                             const std::string& payload) {
  return "YMSG" + version + Be16(payload.size()) + Bytes({0, service}) +
         status + session + payload;
}
inline std::string YchtBytes(const std::string& version, int command,
                             const std::string& payload) {
  return "YCHT" + version + Bytes({0, 0, 0, command, 0, 0}) +
         Be16(payload.size()) + payload;
}
// A CRVN header's session field before a session id is given.
inline const std::string kNoCrvnSession(4, '\0');
inline std::string CrvnBytes(const std::string& session, int command,
                             const std::string& payload) {
  return "CRVN" + Bytes({0, 0, 0, 0}) + session + Be16(payload.size()) +
         Bytes({command}) + payload;
}

// Printable form for failure messages.
inline std::string Hex(std::string_view s) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 15]);
    }
  }
  return out;
}

}  // namespace zorbit::testing
