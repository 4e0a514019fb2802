#include "chat_text/colour_name_tags.h"

#include <array>

#include "chat_text/escape_codes.h"
#include "platform/text_search.h"

namespace zorbit {
namespace {

struct ColourNameTag {
  std::string_view opening;
  std::string_view closing;  // empty: nothing else is removed
  std::string_view code;     // empty: no code is added
};

// Taken in this order; the last colour code appended wins for the line.
// "<grey>" is closed by "</gray>", as senders write it.
constexpr std::array<ColourNameTag, 16> kTags{{
    {"<gray>", "</gray>", esc::kGray},
    {"<grey>", "</gray>", esc::kGray},
    {"<pink>", "</pink>", esc::kMagenta},
    {"<red>", "</red>", esc::kRed},
    {"<blue>", "</blue>", esc::kBlue},
    {"<green>", "</green>", esc::kGreen},
    {"<purple>", "</purple>", esc::kPurple},
    {"<lime>", "</lime>", esc::kLime},
    {"<black>", "</black>", esc::kBlack},
    {"<cyan>", "</cyan>", esc::kTeal},
    {"<orange>", "</orange>", esc::kOlive},
    {"<yellow>", "", ""},
    {"<b>", "</b>", esc::kBoldOn},
    {"<i>", "</i>", esc::kItalicOn},
    {"<u>", "</u>", esc::kUnderlineOn},
    {"</font>", "", ""},
}};

}  // namespace

ColourNameResult ColourNameTags(std::string_view text) {
  ColourNameResult result;
  result.text = std::string(text);
  if (text.find('<') == std::string_view::npos) return result;
  for (const ColourNameTag& tag : kTags) {
    if (!markup::Contains(result.text, tag.opening)) continue;
    result.text = markup::ReplaceRepeated(result.text, tag.opening, {});
    if (!tag.closing.empty()) result.text = markup::ReplaceRepeated(result.text, tag.closing, {});
    if (!tag.code.empty()) result.prefix += EscapeCode(tag.code);
  }
  result.text.insert(0, result.prefix);
  return result;
}

}  // namespace zorbit
