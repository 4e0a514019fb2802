/*
 * Turns the text of a build-information page into report lines. The build on the first line after
 * the version marker is compared with the program's own build, and the second line is shown as the
 * release date. The remaining lines are joined and cut after the text marker. A header after the
 * header marker is appended, and an error line follows any part that contains "404".
 */
#include "shell/update/build_info.h"

#include <charconv>

namespace zorbit {
namespace {

constexpr std::string_view kVersionMarker = "//*version*//";
constexpr std::string_view kTextMarker = "//*Text*//";
constexpr std::string_view kHeaderMarker = "//header//";
constexpr const char* kErrorLine = "Error Getting Build Information...";

// An empty part fails, so "5." and ".5" are refused; at most nine digits are allowed.
bool AllDigits(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The text after `marker` and `skip` more characters (empty when the text
// ends first).
std::string_view After(std::string_view text, std::size_t marker_end, std::size_t skip) {
  // A start at or past the end gives an empty view instead of letting substr throw.
  const std::size_t from = marker_end + skip;
  return from >= text.size() ? std::string_view() : text.substr(from);
}

// A final newline adds no empty line, because the loop stops once the text runs out; "a\n\nb"
// gives "a", "", "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace

// For "12.5", the parts "12" and "5" pass the digit check and from_chars reads 12.5. Without a dot
// the whole text is checked.
std::optional<double> ParseBuildNumber(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (!AllDigits(text.substr(0, dot))) return std::nullopt;
  if (dot != std::string_view::npos && !AllDigits(text.substr(dot + 1))) return std::nullopt;
  double value = 0;
  // The end must be the text's end, so a partly read numeral is refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

BuildInfoReport ReadBuildInfo(std::string_view text, std::string_view own_build) {
  BuildInfoReport report;
  std::string remaining(text);
  if (const std::size_t at = text.find(kVersionMarker); at != std::string_view::npos) {
    const std::vector<std::string_view> lines = Lines(After(text, at + kVersionMarker.size(), 3));
    report.latest = lines.empty() ? "" : std::string(lines[0]);
    const std::string date = lines.size() > 1 ? std::string(lines[1]) : "";
    const std::optional<double> own = ParseBuildNumber(own_build);
    const std::optional<double> latest = ParseBuildNumber(report.latest);
    // Either side failing to parse means not newer. The compare is numeric, so own "1.2" against
    // latest "1.10" (read as 1.1) is not newer.
    report.newer = own && latest && *own < *latest;
    report.lines.push_back("Latest Build: " + report.latest);
    report.lines.push_back("Date Of Release: " + date);
    report.lines.emplace_back();
    std::string rest;
    // Lines from the third on are joined with CRLF; the first two were the build and the date.
    for (std::size_t i = 2; i < lines.size(); ++i) {
      if (i > 2) rest += "\r\n";
      rest += lines[i];
    }
    const std::size_t marker = rest.find(kTextMarker);
    // Without the text marker the first 11 characters are dropped; with it, the two after the
    // marker are skipped.
    remaining = marker == std::string::npos ? std::string(After(rest, 0, 11))
                                            : std::string(After(rest, marker + kTextMarker.size(), 2));
    report.lines.push_back(remaining);
    if (remaining.find("404") != std::string::npos) report.lines.push_back(kErrorLine);
  }
  // When there was no version marker, remaining is still the whole text, so the header is looked
  // for in either case.
  if (const std::size_t at = remaining.find(kHeaderMarker); at != std::string::npos) {
    const std::string header(After(remaining, at + kHeaderMarker.size(), 1));
    report.lines.push_back(header);
    if (header.find("404") != std::string::npos) report.lines.push_back(kErrorLine);
  }
  return report;
}

}  // namespace zorbit
