/*
 * Builds an effect tag from a list of colour strings. Each entry is normalised to six upper-case
 * hex digits. Readable entries are joined into the opening tag, and the rest are kept for
 * UnreadableColoursMessage. The closing tag depends only on the kind, so it is filled even when no
 * colour is readable.
 */
#include "chat_text/composer/effect_tag.h"

#include "chat_text/escape_codes.h"
#include "platform/text_search.h"

namespace zorbit {
std::optional<std::string> NormaliseFadeColour(std::string_view entry) {
  std::string_view s = markup::Trim(entry);
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.size() != 6) return std::nullopt;
  std::string out;
  for (const char c : s) {
    if (!(HexDigit(c) >= 0)) return std::nullopt;
    // Lower-case digits are raised: " #ff00aa " gives "FF00AA".
    out += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

EffectTag BuildEffectTag(EffectKind kind, const std::vector<std::string>& colours) {
  EffectTag tag;
  std::string_view name = "FADE";
  if (kind == EffectKind::kAlternateEl) name = "ALT";
  if (kind == EffectKind::kAlternateEw) name = "ALW";
  tag.close = "</" + std::string(name) + ">";

  std::string list;
  for (const auto& entry : colours) {
    if (const auto colour = NormaliseFadeColour(entry)) {
      if (!list.empty()) list += ',';
      // For {"ff0000", "bad", "#0000ff"} the list is "#FF0000,#0000FF", and "bad" is unreadable.
      list += '#' + *colour;
    } else {
      tag.unreadable.push_back(entry.substr(0, 32));
    }
  }
  // Left empty when no entry is readable; the composer then sends without the effect.
  if (!list.empty()) tag.open = "<" + std::string(name) + " " + list + ">";
  return tag;
}

std::string ClonedEffectClose(std::string_view clonedTag) {
  return markup::Contains(clonedTag, "fade") ? "</FADE>" : "</ALT>";
}

std::string UnreadableColoursMessage(const std::vector<std::string>& unreadable) {
  std::string msg = "Fade colour list: ";
  // At most three entries are quoted. With five, three names are followed by " and 2 more".
  for (std::size_t i = 0; i < unreadable.size() && i < 3; ++i) {
    if (i > 0) msg += ", ";
    msg += '"' + unreadable[i] + '"';
  }
  if (unreadable.size() > 3) msg += " and " + std::to_string(unreadable.size() - 3) + " more";
  msg += unreadable.size() == 1 ? " is not a colour" : " are not colours";
  msg += " (six hexadecimal digits, such as FF0000) and left out of the effect";
  return msg;
}

}  // namespace zorbit
