/*
 * Pure text steps applied to an outgoing CP1252 line: removing control characters, expanding
 * placeholders, and the Hackers Code, Cool Rovi and mirror toys. Each takes a byte string and
 * returns a new one. Only MacroTimeText reads the clock and locale, through Qt, and CoolRoviText
 * draws from the caller's generator.
 */
#include "chat_text/composer/text_transforms.h"

#include <QDateTime>
#include <QLocale>
#include <array>

#include "chat_text/escape_codes.h"
#include "platform/text_search.h"

namespace zorbit {

std::string CleanOutgoingText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      // CR LF, lone CR and lone LF all become one CR LF.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\t') {
      out += ' ';
    } else if (c == static_cast<unsigned char>(kEsc) || (c >= 0x20 && c != 0x7F)) {
      out += static_cast<char>(c);
    }
    // Every other control character (NUL included) is dropped.
  }
  return out;
}

bool IsBlankText(std::string_view text) { return markup::Trim(text).empty(); }

std::string ExpandTextMacros(std::string_view text, const MacroValues& values) {
  std::string out(text);
  // A text that is too long, or that has no '%', is returned as it is, without the four
  // replacement passes.
  if (out.size() >= kMacroTextLimit || out.find('%') == std::string::npos) return out;
  out = markup::ReplaceRepeated(out, "%time", values.time);
  out = markup::ReplaceRepeated(out, "%build", ProductBanner() + " " + ClientBuildNumber());
  out = markup::ReplaceRepeated(out, "%ignored", std::to_string(values.ignoredCount));
  out = markup::ReplaceRepeated(out, "%users", std::to_string(values.usersCount));
  return out;
}

std::string MacroTimeText() {
  const QString s = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  return s.toStdString();
}

std::string HackersCode(std::string_view text,
                        const std::vector<std::pair<char, std::string>>& dictionary,
                        std::size_t maxBytes) {
  // Replacement of each byte: the entries for it, from the last to the first.
  std::array<std::string, 256> table;
  // Walking the entries backwards fills each byte's slot in reverse order: entries ('a',"4") then
  // ('a',"@") give "@4". A slot stops growing once it reaches maxBytes, so it holds at most
  // maxBytes plus one entry.
  for (auto it = dictionary.rbegin(); it != dictionary.rend(); ++it) {
    std::string& slot = table[static_cast<unsigned char>(it->first)];
    if (slot.size() < maxBytes) slot += it->second;
  }
  std::string out;
  for (const char c : markup::LowerCp1252(text)) {
    // The size is checked before appending, so the last replacement may overshoot. The resize
    // below trims it: with maxBytes 5 and out "@4@4", appending "@4" gives 6 bytes, which are cut
    // to 5.
    if (out.size() >= maxBytes) break;
    if (c == ' ') {
      out += ' ';
    } else {
      out += table[static_cast<unsigned char>(c)];
    }
  }
  if (out.size() > maxBytes) out.resize(maxBytes);
  return out;
}

std::string CoolRoviText(std::string_view text, std::mt19937& random) {
  std::bernoulli_distribution coin(0.5);
  std::string out(text);
  for (char& c : out) {
    // The coin is drawn for every byte, not only for lower-case letters. So with a given seed, the
    // outcome at a position depends on how many bytes come before it.
    if (coin(random) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string MirrorText(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

}  // namespace zorbit
