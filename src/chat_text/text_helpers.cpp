/*
 * Implements the chat markup helpers around one walker, RemoveEscCodes, which deletes escape codes
 * and hands each deleted piece to a callback. StripEscCodes ignores those pieces, EscCodeSpans
 * turns them into offsets, and ApplyStyleCodes reads styles out of them. The tag, replace and
 * search helpers pass through to the markup search functions. PlainText chains the removals in a
 * fixed order.
 */
#include "chat_text/text_helpers.h"

#include <algorithm>

#include "chat_text/escape_codes.h"
#include "platform/npos.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

bool IsM(char c) { return c == 'm' || c == 'M'; }

// Walks the escape codes as StripEscCodes deletes them; calls onCode with
// each deleted piece (from the ESC through the "m", or to the end), a view
// into `text`.
template <typename OnCode>
std::string RemoveEscCodes(std::string_view text, OnCode onCode) {
  // With no ESC, or no "m" anywhere, nothing can be deleted and the text comes back unchanged.
  const std::size_t firstEsc = text.find(kEsc);
  if (firstEsc == npos) return std::string(text);
  // The last "m", found once from the end, lets each ESC tell in constant time whether an "m"
  // still follows it.
  std::size_t lastM = npos;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (IsM(text[i])) {
      lastM = i;
      break;
    }
  }
  if (lastM == npos) return std::string(text);

  std::string out;
  out.reserve(text.size());
  // Records whether the text kept so far holds an "m". Example: in "am" ESC "c" the ESC has no "m"
  // after it, but the kept "am" does, so the piece from the ESC to the end is deleted, giving
  // "am".
  bool outHasM = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t esc = text.find(kEsc, pos);
    const std::size_t plainEnd = esc == npos ? text.size() : esc;
    for (std::size_t i = pos; i < plainEnd; ++i) outHasM = outHasM || IsM(text[i]);
    out.append(text.substr(pos, plainEnd - pos));
    if (esc == npos) break;
    // An "m" after this ESC exists exactly when the last "m" lies beyond it.
    if (lastM > esc) {
      std::size_t m = esc + 1;
      while (!IsM(text[m])) ++m;  // an "m" after esc exists (lastM)
      // The callback gets a view into the input text, not into out, so callers can turn it into
      // offsets.
      onCode(text.substr(esc, m + 1 - esc));
      pos = m + 1;
    } else if (outHasM) {
      // No "m" after this ESC, but the text still holds one before it.
      onCode(text.substr(esc));
      pos = text.size();
    } else {
      // No "m" is left anywhere in the text, so the repeated deletion stops and the rest is kept
      // as it is.
      out.append(text.substr(esc));
      break;
    }
  }
  return out;
}

}  // namespace

std::string StripEscCodes(std::string_view text) {
  return RemoveEscCodes(text, [](std::string_view) {});
}

std::vector<EscSpan> EscCodeSpans(std::string_view text) {
  std::vector<EscSpan> spans;
  RemoveEscCodes(text, [&](std::string_view code) {
    // The offset comes from the view's pointer into text. Example: "ab" ESC "[1mc" gives the span
    // {2, 6}.
    const auto start = static_cast<std::size_t>(code.data() - text.data());
    spans.push_back(EscSpan{start, start + code.size()});
  });
  return spans;
}

std::string StripTags(std::string_view text, std::string_view opener, char closer) {
  // Without both the opener and the closer present nothing can be stripped, so an unchanged copy
  // is returned.
  if (markup::Find(text, opener) == npos ||
      markup::Find(text, std::string_view(&closer, 1)) == npos) {
    return std::string(text);
  }
  return markup::RemoveTagsRepeated(text, opener, closer);
}

std::string ReplaceText(std::string_view text, std::string_view pattern,
                        std::string_view replacement) {
  return markup::ReplaceRepeated(text, pattern, replacement);
}

std::string RemoveText(std::string_view text, std::string_view pattern) {
  return markup::ReplaceRepeated(text, pattern, {});
}

std::string TagValue(std::string_view text, std::string_view opener, std::string_view closer,
                     bool trim) {
  const std::size_t open = markup::Find(text, opener);
  // A missing opener or closer gives back the whole text, not an empty value.
  if (open == npos) return std::string(text);
  const std::size_t start = open + opener.size();
  const std::size_t close = markup::Find(text, closer, start);
  if (close == npos) return std::string(text);
  const std::string_view value = text.substr(start, close - start);
  return std::string(trim ? markup::Trim(value) : value);
}

std::string PlainText(std::string_view text) {
  std::string plain = StripEscCodes(text);
  // Escape codes go first and CR LF becomes a space before the tags are removed.
  plain = ReplaceText(plain, "\r\n", " ");
  for (std::string_view opener : {"<fade", "<font", "<alt", "</"}) {
    plain = StripTags(plain, opener, '>');
  }
  return plain;
}

std::string FindWebAddress(std::string_view text, bool skipDotted) {
  // The next match of each marker at or after pos, kept between rounds so
  // that skipping many dotted numbers stays linear.
  std::size_t nextHttp = markup::Find(text, "http://");
  std::size_t nextWww = markup::Find(text, "www.");
  std::size_t pos = 0;
  while (true) {
    // A marker is searched again only when its cached match lies behind pos; a marker already at
    // npos stays at npos.
    if (nextHttp != npos && nextHttp < pos) nextHttp = markup::Find(text, "http://", pos);
    if (nextWww != npos && nextWww < pos) nextWww = markup::Find(text, "www.", pos);
    // npos is the largest size_t, so a missing marker never wins the min.
    const std::size_t start = std::min(nextHttp, nextWww);
    if (start == npos) return {};
    std::size_t end = text.find(' ', start);
    if (end == npos) end = text.size();
    const std::string_view address = text.substr(start, end - start);
    const bool dottedNumber =
        markup::CountSkipping(address, ".") == 4 && !markup::Contains(address, ".com") &&
        !markup::Contains(address, ".net") && !markup::Contains(address, ".co.uk") &&
        !markup::Contains(address, ".org");
    if (!skipDotted || !dottedNumber) return std::string(address);
    // The search resumes at the space that ended the skipped address.
    pos = end;
  }
}

bool AvatarNameIsValid(std::string_view name) {
  // The limits are counted in bytes, so an empty name or one of 30 or more bytes fails.
  if (name.empty() || name.size() > 29) return false;
  constexpr std::string_view kPunctuation = "!$&()+-.[]_~";
  return std::all_of(name.begin(), name.end(), [&](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kPunctuation.find(c) != npos;
  });
}

StyledText ApplyStyleCodes(std::string_view text) {
  StyledText styled;
  styled.text = RemoveEscCodes(text, [&](std::string_view code) {
    std::string_view inner = code.substr(1);
    // Only codes whose next character after the ESC is "[" are read. Others are still deleted but
    // set no style.
    if (inner.empty() || inner.front() != '[') return;
    inner.remove_prefix(1);
    // A piece cut off at the end of the text has no "m", so nothing is removed from its end.
    if (!inner.empty() && IsM(inner.back())) inner.remove_suffix(1);
    const std::string lower = markup::LowerAscii(inner);
    // Flags are only ever set, never cleared, and an off code sets its own flag, leaving the on
    // flag as it was.
    if (lower == esc::kBoldOn) styled.bold = true;
    if (lower == esc::kItalicOn) styled.italic = true;
    if (lower == esc::kUnderlineOn) styled.underline = true;
    if (lower == esc::kBoldOff) styled.boldOff = true;
    if (lower == esc::kItalicOff) styled.italicOff = true;
    if (lower == esc::kUnderlineOff) styled.underlineOff = true;
  });
  return styled;
}

std::string TrimText(std::string_view text) { return std::string(markup::Trim(text)); }

// CR LF becomes one space; every run of spaces becomes one space. In place:
// most lines have nothing to tidy, and those that do only get shorter.
void RemoveExtraSpaces(std::string& text) {
  // The write index never passes the read index, so writing in place never overwrites a byte that
  // is still to be read.
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A lone CR is kept, and only a CR followed by LF is taken. Example: "a \r\n b" becomes "a b",
    // because the new space and the one after it both merge into the earlier space.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      c = ' ';
      ++i;
    }
    // A single leading space is kept, since only runs of spaces are collapsed.
    if (c == ' ' && out > 0 && text[out - 1] == ' ') continue;
    text[out++] = c;
  }
  text.resize(out);
}

}  // namespace zorbit
