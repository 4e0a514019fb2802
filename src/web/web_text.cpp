/*
 * Implements the byte-string helpers the web look-ups use to cut results out of fetched pages and
 * to build request URLs. Case-insensitive matching rests on FindNoCase, which Between and
 * RemoveAll build on. The other helpers are single passes that copy the kept bytes into a new
 * string.
 */
#include "web/web_text.h"

#include "platform/npos.h"

#include <algorithm>

namespace zorbit::web {
namespace {

// ASCII only: bytes outside A-Z, including those of 0x80 and above, come back unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t FindNoCase(std::string_view text, std::string_view marker, std::size_t from) {
  // An empty marker matches at from itself, as long as from lies within the text.
  if (marker.empty()) return from <= text.size() ? from : npos;
  // Rejecting a marker longer than the rest of the text also keeps from valid as an offset for the
  // iterator below.
  if (from > text.size() || text.size() - from < marker.size()) return npos;
  const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), marker.begin(),
                              marker.end(), [](char x, char y) { return Lower(x) == Lower(y); });
  return it == text.end() ? npos : static_cast<std::size_t>(it - text.begin());
}

std::string Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string Between(std::string_view a, std::string_view b, std::string_view text) {
  // Example: a "<b>", b "</b>" and text "x <B> hi </b>" give "hi". The end marker is searched for
  // only after the start marker.
  const std::size_t start = FindNoCase(text, a);
  if (start == npos) return Trim(text);
  const std::size_t from = start + a.size();
  const std::size_t end = FindNoCase(text, b, from);
  if (end == npos) return Trim(text);
  return Trim(text.substr(from, end - from));
}

std::string RemoveAll(std::string_view t, std::string_view text) {
  // An empty t would match at every position without moving pos forward, so the text is returned
  // unchanged.
  if (t.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  // The search resumes after each match, so matches never overlap: removing "aa" from "aaa" leaves
  // "a".
  for (std::size_t at = FindNoCase(text, t); at != npos; at = FindNoCase(text, t, pos)) {
    out.append(text.substr(pos, at - pos));
    pos = at + t.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string StripTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_tag = false;
  for (char c : text) {
    // A ">" outside a tag is kept: "a>b<c" gives "a>b".
    if (in_tag) {
      if (c == '>') in_tag = false;
    } else if (c == '<') {
      in_tag = true;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string DropChars(std::string_view bytes, std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (bytes.find(c) == npos) out.push_back(c);
  return out;
}

std::string CollapseBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Only spaces count; tabs and line breaks are kept as they are.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Example: "a b&" becomes "a+b%26".
    if (c == ' ') {
      out.push_back('+');
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '*' || c == '-' || c == '.' || c == '_' ||
               c == '@') {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kMaxResultChars + 1));
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Control bytes and DEL become blanks and then merge with neighbouring blanks, so "\t a\r\n b
    // " gives "a b".
    const char shown = c < 0x20 || c == 0x7F ? ' ' : ch;
    if (shown == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(shown);
    // The cap counts kept characters; a trailing blank trimmed afterwards can leave one fewer.
    if (out.size() >= kMaxResultChars) break;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool IsIpv4Address(std::string_view text) {
  int parts = 0;
  std::size_t pos = 0;
  while (parts < 4) {
    std::size_t end = pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::size_t digits = end - pos;
    if (digits == 0 || digits > 3 || (digits > 1 && text[pos] == '0')) return false;
    // A part has at most three digits, so stoi cannot overflow; "256" fails here.
    if (std::stoi(std::string(text.substr(pos, digits))) > 255) return false;
    ++parts;
    if (parts == 4) return end == text.size();
    if (end >= text.size() || text[end] != '.') return false;
    pos = end + 1;
  }
  return false;
}

}  // namespace zorbit::web
