/*
 * Picks out of the display's paragraphs the ones written by a given ID. Each paragraph is first
 * stripped of a leading picture mark and of a leading blank. Its text before each of four
 * separators is then compared with the ID, ignoring case. A paragraph that matches is kept
 * trimmed, and one that trims to nothing is dropped.
 */
#include "shell/ui/user_log_lines.h"

#include <algorithm>
#include <cctype>

namespace zorbit {
namespace {

// Each byte goes through unsigned char before tolower, so bytes above 0x7F are not passed as
// negative values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The text up to the first `separator`; empty when it does not occur.
std::string_view UpTo(std::string_view line, std::string_view separator) {
  const std::size_t at = line.find(separator);
  return at == std::string_view::npos ? std::string_view{} : line.substr(0, at);
}

// Every byte at or below the space, control characters included, counts as blank; bytes above 0x7F
// are kept.
std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The removal is clamped, so a one-character view becomes empty instead of removing past its end.
void DropTwo(std::string_view& s) { s.remove_prefix(std::min<std::size_t>(2, s.size())); }

}  // namespace

std::vector<std::string> UserLogLines(const std::vector<std::string>& paragraphs,
                                      std::string_view id) {
  std::vector<std::string> out;
  // An empty ID would match every line without a separator.
  if (id.empty()) return out;
  for (const std::string& paragraph : paragraphs) {
    std::string_view line = paragraph;
    if (!line.empty() && line.front() == kPictureMark) DropTwo(line);
    // Each check drops the marker or blank together with the character after it, and they run one
    // after the other.
    if (!line.empty() && line.front() == ' ') DropTwo(line);
    // Any one separator is enough: for "Bob* waves" and ID "bob", ":" and "*:" give empty prefixes
    // and " " gives "Bob*", but "*" gives "Bob", so the line is taken.
    const bool taken = EqualsIgnoringCase(id, UpTo(line, ":")) ||
                       EqualsIgnoringCase(id, UpTo(line, "*:")) ||
                       EqualsIgnoringCase(id, UpTo(line, " ")) ||
                       EqualsIgnoringCase(id, UpTo(line, "*"));
    if (!taken) continue;
    const std::string_view kept = Trimmed(line);
    if (!kept.empty()) out.emplace_back(kept);
  }
  return out;
}

}  // namespace zorbit
