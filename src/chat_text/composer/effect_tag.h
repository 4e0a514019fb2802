#pragma once
// The effect tag built from the Fade Selector's colour list: "<FADE ",
// "<ALT " or "<ALW ", then "#" + colour for each colour, separated by ","
// and closed by ">" (red and blue fade: <FADE #FF0000,#0000FF>).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat_text/composer/composer_settings.h"

namespace zorbit {

// A colour of the list as stored: six hexadecimal digits (red, green, blue),
// upper case. Blanks around it and a leading "#" are accepted; anything
// else is unreadable (nullopt).
std::optional<std::string> NormaliseFadeColour(std::string_view entry);

struct EffectTag {
  std::string open;   // "<FADE #..,#..>"; empty when no colour was readable
  std::string close;  // "</FADE>", "</ALT>" or "</ALW>"
  // Entries that were not colours (each as written, cut to 32 characters);
  // they are left out of the tag.
  std::vector<std::string> unreadable;
};

EffectTag BuildEffectTag(EffectKind kind, const std::vector<std::string>& colours);

// The closing tag of a cloned fade or alt tag: "</FADE>" when the tag holds
// "fade" (letter case ignored), else "</ALT>".
std::string ClonedEffectClose(std::string_view clonedTag);

// The message shown when the colour list holds unreadable entries.
std::string UnreadableColoursMessage(const std::vector<std::string>& unreadable);

}  // namespace zorbit
