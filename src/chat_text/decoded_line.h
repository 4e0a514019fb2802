#pragma once

// What decoding one incoming room line leaves for the chat display, and the
// options that steer decoding.

#include <string>

namespace zorbit {

// A whole-line colour effect.
enum class LineEffect {
  None,
  Fade,  // colours fade across the characters of the section text
  Alt,   // colours alternate per character
  Alw,   // colours alternate per word
};

struct DecodedLine {
  // The text with the escape codes that remain in it (what the renderer
  // colours). Empty when an effect took the whole line.
  std::string Text;
  // Text without escape codes; for a Fade or Alt line with no text of its
  // own, the effect's section text with its style codes applied.
  std::string VisibleText;
  std::string FontName;  // from the last font-face tag, or empty
  int FontSize = 10;
  LineEffect Effect = LineEffect::None;
  // For Fade, Alt and Alw: the colour list as written ("#rrggbb,#rrggbb").
  std::string Colours;
  // For Fade and Alt: the line without the effect's tags; for Alw: the text
  // after the tag up to the next "<".
  std::string SectionText;
  // The text after the font steps and before the effect steps; it still
  // holds the effect tags.
  std::string Markup;
  // The escape codes that colour-name tags put in front of the line.
  std::string ColourPrefix;
  // Set by the style codes of the section text of an effect line.
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
};

// "Fonts && Sizes" in the options: exactly one of these.
enum class FontOption {
  AllFontsAndSizes,  // the default
  UserFontSize,      // every line at the custom size
  Plain,             // markup reduced to plain text
};

struct DecodeOptions {
  FontOption fontOption = FontOption::AllFontsAndSizes;
  int customSize = 10;          // "Custom Size", 1-16
  bool displayTattoos = false;  // "Display Tattoos"
  bool autoRemoveSpaces = true;   // menu "Auto Remove Spaces"
  bool forceLowercase = false;    // menu "Force text to lowercase"
  bool avatarsOn = false;         // menu Format > Visagio > On
};

}  // namespace zorbit
