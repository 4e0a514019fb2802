/*
 * Implements the text searches over separator-delimited payloads: key look-up, record grouping,
 * field skipping and case-insensitive counting. FindFieldView and FieldGroup compare bytes
 * exactly. CountOccurrences goes through FindFolded, which maps each byte through kCp1252Fold
 * before comparing. Views returned by the View functions point into the caller's text and are
 * valid only while that text lives.
 */
#include "protocol/ymsg_fields.h"

#include <array>

#include "platform/cp1252_fold.h"

namespace zorbit {
namespace {


// The unsigned cast makes bytes 0x80 and above index the 256-entry table instead of going
// negative.
unsigned char Fold(char c) { return kCp1252Fold[static_cast<unsigned char>(c)]; }

// Position of the first case-insensitive match of pattern in text at or
// after `from`, or npos.
std::size_t FindFolded(std::string_view text, std::string_view pattern,
                       std::size_t from) {
  // This guard comes first so that text.size() - pattern.size() cannot wrap; a `from` past `last`
  // simply skips the loop.
  if (pattern.size() > text.size()) return std::string_view::npos;
  const std::size_t last = text.size() - pattern.size();
  for (std::size_t i = from; i <= last; ++i) {
    std::size_t j = 0;
    while (j < pattern.size() && Fold(text[i + j]) == Fold(pattern[j])) ++j;
    if (j == pattern.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string EncodeLength16(std::size_t n) {
  std::string out(2, '\0');
  out[0] = static_cast<char>((n >> 8) & 0xFF);
  out[1] = static_cast<char>(n & 0xFF);
  return out;
}

std::string_view FindFieldView(std::string_view packet, std::string_view key) {
  // First occurrence of FieldSep + key, compared byte for byte.
  std::size_t pos = packet.find(kFieldSep);
  while (pos != std::string_view::npos) {
    // The search restarts one byte past each miss, so a key is tested after every FieldSep,
    // including ones that begin inside a value.
    if (packet.substr(pos + kFieldSep.size()).starts_with(key)) break;
    pos = packet.find(kFieldSep, pos + 1);
  }
  if (pos == std::string_view::npos) return {};
  // Skip the match and the two bytes after it (normally the separator that
  // closes the key).
  const std::size_t start = pos + kFieldSep.size() + key.size() + 2;
  // A match at the very end, with no value bytes after it, reads as empty.
  if (start >= packet.size()) return {};
  std::string_view rest = packet.substr(start);
  return rest.substr(0, rest.find(kFieldSep));
}

std::string FindField(std::string_view packet, std::string_view key) {
  return std::string(FindFieldView(packet, key));
}

std::string FieldGroup(std::string_view packet, std::string_view start_key,
                       std::string_view end_key) {
  std::string_view rest = packet;
  for (;;) {
    // Fields are walked from the start of packet. A leading FieldSep gives an empty first field,
    // which matches only an empty start_key.
    const std::size_t sep = rest.find(kFieldSep);
    const std::string_view field = rest.substr(0, sep);
    if (field.starts_with(start_key)) break;
    if (sep == std::string_view::npos) return {};
    rest.remove_prefix(sep + kFieldSep.size());
  }
  std::string end_marker(kFieldSep);
  end_marker.append(end_key);
  // The result is prefixed with FieldSep again, so FindField also finds the first key of the
  // group.
  std::string out(kFieldSep);
  out.append(rest.substr(0, rest.find(end_marker)));
  return out;
}

std::string FirstField(std::string_view text) {
  const std::size_t sep = text.find(kFieldSep);
  if (sep == std::string_view::npos) return {};
  return std::string(text.substr(0, sep));
}

std::string_view SkipFieldsView(std::string_view text, std::size_t n) {
  for (std::size_t i = 0; i < n && !text.empty(); ++i) {
    const std::size_t sep = text.find(kFieldSep);
    // Without a separator, one byte is dropped per step, so skipping always advances; "abc"
    // skipped twice gives "c".
    text.remove_prefix(sep == std::string_view::npos ? 1
                                                     : sep + kFieldSep.size());
  }
  return text;
}

std::string SkipFields(std::string_view text, std::size_t n) {
  return std::string(SkipFieldsView(text, n));
}

int CountOccurrences(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  int count = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t hit = FindFolded(text, pattern, from);
    if (hit == std::string_view::npos) return count;
    ++count;
    // The match and the one character after it are consumed.
    from = hit + pattern.size() + 1;
    // Once from reaches the end, no further match is possible, so the loop ends without another
    // search.
    if (from >= text.size()) return count;
  }
}

}  // namespace zorbit
