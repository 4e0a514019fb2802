/*
 * Turns one piece of user text into the line a room message carries. Hex and colour-name tags
 * become escape codes first. The body is then one of three things: the text alone for plain lines,
 * a style prefix with an effect tag around the text, or a style prefix with the text after
 * product-name replacement. A font tag goes in front of the body and the client marker behind it.
 * ComposeChatLine also fills an echo record with the same choices, so the display can show the own
 * line as it was sent.
 */
#include "chat_text/composer/chat_line_composer.h"

#include <charconv>
#include <cstdio>

#include "chat_text/chat_line_decoder.h"
#include "chat_text/colour_name_tags.h"
#include "chat_text/composer/effect_tag.h"
#include "chat_text/escape_codes.h"
#include "chat_text/text_helpers.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

// Caps on the filtered font name and on each marker value, so settings cannot lengthen a tag
// without limit.
constexpr std::size_t kMaxFontName = 64;
constexpr std::size_t kMaxMarkerText = 64;

// High nibble first, upper case: 0xA5 gives "A5".
std::string HexByte(std::uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[v >> 4], kDigits[v & 0xF]};
}

// A marker value must not close its tag early nor open another one.
std::string MarkerText(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
    // Once 64 characters are kept, the rest of the value is dropped.
    if (out.size() >= kMaxMarkerText) break;
  }
  return out;
}

}  // namespace

// A tag is exactly nine bytes: "<#", six hex digits, ">". So "<#FF0000>hi" becomes the escape code
// for #FF0000 followed by "hi". "<#FF00>" or a non-hex digit is copied through one byte at a time.
std::string ConvertHexColourTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // The bound i + 9 <= size keeps text[i + 8] inside the text.
    if (text[i] == '<' && i + 9 <= text.size() && text[i + 1] == '#' && text[i + 8] == '>') {
      const std::string_view digits = text.substr(i + 2, 6);
      bool hex = true;
      for (const char c : digits) hex = hex && (HexDigit(c) >= 0);
      if (hex) {
        out += EscapeCode("#" + std::string(digits));
        i += 9;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::string StylePrefix(const ComposerSettings& s) {
  std::string out;
  if (s.bold) out += EscapeCode(esc::kBoldOn);
  if (s.italic) out += EscapeCode(esc::kItalicOn);
  if (s.underline) out += EscapeCode(esc::kUnderlineOn);
  // The colour code always comes last. A line with no style flags still carries the text colour,
  // for example "#000000" for black.
  out += EscapeCode("#" + HexByte(s.textColour.red) + HexByte(s.textColour.green) +
                    HexByte(s.textColour.blue));
  return out;
}

int FontSizeOf(const ComposerSettings& s) {
  const std::string_view v = markup::Trim(s.fontSize);
  int n = 0;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The value is trimmed first, so " 12 " gives 12. "12pt" parses 12 but leaves characters over,
  // so it gives 10. Empty text, zero, a negative, above 999 or overflow also give 10.
  if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || n <= 0 || n > 999) return 10;
  return n;
}

std::string FontTag(const ComposerSettings& s) {
  std::string name;
  for (const char c : s.fontName) {
    // Besides quotes and ">", "<" and control characters are dropped, so the face attribute cannot
    // open another tag.
    if (c == '"' || c == '>' || c == '<' || static_cast<unsigned char>(c) < 0x20) continue;
    name += c;
    if (name.size() >= kMaxFontName) break;
  }
  return "<font face=\"" + name + "\" size=\"" + std::to_string(FontSizeOf(s)) + "\">";
}

std::string ReplaceProductName(std::string_view text) {
  constexpr std::string_view kName = "zorbit";
  std::size_t at = markup::Find(text, kName, 0);
  if (at == std::string_view::npos) return std::string(text);
  // Built once. The escape codes collected from the whole text follow the banner, so the text
  // after each banner carries the line's codes again.
  const std::string replacement = ProductBanner() + CollectEscapeCodes(text, kMaxBannerCodes);
  std::string out;
  std::size_t from = 0;
  for (std::size_t n = 0; at != std::string_view::npos && n < kMaxBanners; ++n) {
    out.append(text.substr(from, at - from));
    out += replacement;
    // The search resumes after the replaced name.
    from = at + kName.size();
    at = markup::Find(text, kName, from);
  }
  out.append(text.substr(from));
  return out;
}

double OleDateTime(const QDateTime& when) {
  const QDateTime local = when.toLocalTime();
  const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
  // The fraction is milliseconds since midnight over 86,400,000, so 18:00 adds 0.75.
  return static_cast<double>(days) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

std::string FormatLtime(double days) {
  char buf[64];
  // to_chars ignores the locale, so the separator is always ".".
  const auto res = std::to_chars(buf, buf + sizeof buf, days, std::chars_format::general, 15);
  return std::string(buf, res.ptr);
}

std::string ClientMarker(const ComposerSettings& s, double ltime, ConnectionMode mode) {
  // Both values pass through MarkerText, so a "<" or ">" in them cannot end or open a tag.
  std::string out = "<font " + MarkerText(s.clientIdTag) + " " + MarkerText(s.avatarName) + ">";
  if (mode != ConnectionMode::kCrvn) out += "<font ltime " + FormatLtime(ltime) + ">";
  return out;
}

ComposedLine ComposeChatLine(std::string_view input, bool isEmote, bool sendPlain,
                             const ComposerSettings& s, ConnectionMode mode,
                             const std::string& ownId, double ltime) {
  ComposedLine out;
  // Colour-name codes end up in front of the whole converted text. The web-address search runs on
  // that text.
  std::string text = ColourNameTags(ConvertHexColourTags(input)).text;
  out.url = FindWebAddress(text, false);

  // An emote is never plain, even with sendPlain set. An effect needs effectsOn and neither emote
  // nor plain.
  const bool plain = sendPlain && !isEmote;
  bool effect = s.effectsOn && !isEmote && !plain;
  // Emotes carry blue inside the text and get no style prefix, so the toolbar colour and styles do
  // not apply.
  if (isEmote) text = EscapeCode(esc::kBlue) + text;
  const std::string style = (plain || isEmote) ? std::string() : StylePrefix(s);

  std::string body;
  if (effect) {
    if (!s.clonedEffectTag.empty()) {
      body = "<" + s.clonedEffectTag + ">" + style + text + ClonedEffectClose(s.clonedEffectTag);
    } else {
      const EffectTag tag = BuildEffectTag(s.effectKind, s.fadeColours);
      // Readable colours are still used; only the unreadable entries are reported.
      if (!tag.unreadable.empty()) out.warnings.push_back(UnreadableColoursMessage(tag.unreadable));
      if (tag.open.empty()) {
        out.warnings.push_back("The fade colour list holds no colour; the line was sent without the effect");
        effect = false;
      } else {
        body = style + tag.open + text + tag.close;
      }
    }
  }
  if (plain) {
    body = text;
  } else if (!effect) {
    // The product name is only replaced when no effect tag wraps the text.
    body = style + ReplaceProductName(text);
  }

  const std::string fontTag = FontTag(s);
  out.line = fontTag + body + ClientMarker(s, ltime, mode);
  out.kind = isEmote ? "2" : "1";

  OwnLineEcho& e = out.echo;
  e.ownId = ownId;
  e.emote = isEmote;
  e.plain = plain;
  e.effectOn = effect;
  // A cloned tag's kind uses the same "fade" test as ClonedEffectClose. The kind is set even when
  // no effect was sent.
  e.effectKind = s.clonedEffectTag.empty()
                     ? s.effectKind
                     : (markup::Contains(s.clonedEffectTag, "fade") ? EffectKind::kFade
                                                                   : EffectKind::kAlternateEl);
  e.fontName = s.fontName;
  e.fontSize = FontSizeOf(s);
  // Style flags are echoed only when a style prefix was actually sent.
  e.bold = s.bold && !plain && !isEmote;
  e.italic = s.italic && !plain && !isEmote;
  e.underline = s.underline && !plain && !isEmote;
  e.colour = isEmote ? Rgb{0, 0, 255} : s.textColour;
  e.fontTag = fontTag;
  e.body = body;
  // Taken from the body, so the log text has neither the font tag nor the client marker.
  e.plainText = PlainText(body);
  return out;
}

}  // namespace zorbit
