#pragma once
// ASCII helpers the updater's readers share.
#include <string_view>

namespace zorbitupdate {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `s` without the blanks (space, tab, carriage return) at either end.
inline std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace zorbitupdate
