#pragma once
// Formatting of one outgoing line: colour tags into escape codes, the style
// prefix, the effect tag, the font tag and the client marker tags, then the
// room-message packet of the connection mode. Pure: the time, the settings
// and the packet context are passed in.
#include <QDateTime>
#include <string>
#include <string_view>
#include <vector>

#include "chat_text/composer/composer_settings.h"
#include "protocol/packet_builders.h"

namespace zorbit {

// What the display needs to echo the own line as it was sent.
struct OwnLineEcho {
  std::string ownId;
  bool emote = false;
  bool plain = false;      // sent without style and effect
  bool effectOn = false;   // the line carries an effect tag
  EffectKind effectKind = EffectKind::kFade;
  std::string fontName;    // the toolbar font
  int fontSize = 10;       // the toolbar size (10 when it is not a number)
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Rgb colour;              // the text colour (blue for an emote)
  std::string fontTag;     // <font face="..." size="...">
  std::string body;        // style codes, effect tags and text, as sent
  std::string plainText;   // PlainText of the body: what the log records
};

struct ComposedLine {
  std::string line;   // font tag + body + client marker: field 117 / the YCHT line / CRVN 41
  std::string kind;   // "1" normal, "2" emote
  std::string url;    // the first web address of the text, or empty
  OwnLineEcho echo;
  std::vector<std::string> warnings;  // shown to the user, the line still goes
};

// Turns "<#rrggbb>" colour tags into escape codes.
std::string ConvertHexColourTags(std::string_view text);

// ESC[1m / ESC[2m / ESC[4m for the toolbar styles, then ESC[#RRGGBBm.
std::string StylePrefix(const ComposerSettings& settings);

// <font face="name" size="n">; quotes and ">" are left out of the name, and
// a size that is not a number is written as 10.
std::string FontTag(const ComposerSettings& settings);
int FontSizeOf(const ComposerSettings& settings);

// "zorbit" (letter case ignored) becomes the product banner followed by the
// escape codes of the text, as a receiving client would show it. At most 16
// names are replaced so that a line cannot grow without bound.
std::string ReplaceProductName(std::string_view text);

// Days since 30 December 1899 (the fraction is the time of day), local time.
double OleDateTime(const QDateTime& when);
// General format, up to 15 significant digits, "." as decimal separator.
std::string FormatLtime(double days);

// "<font TAG AVATAR>" then, except in CRVN mode, "<font ltime N>".
std::string ClientMarker(const ComposerSettings& settings, double ltime, ConnectionMode mode);

// Formats `text` as one line. isEmote lines go in blue without effect;
// sendPlain lines carry neither style nor effect.
ComposedLine ComposeChatLine(std::string_view text, bool isEmote, bool sendPlain,
                             const ComposerSettings& settings, ConnectionMode mode,
                             const std::string& ownId, double ltime);

}  // namespace zorbit
