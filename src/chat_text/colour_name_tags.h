#pragma once

// Colour-name tags such as <red>...</red> and the HTML-like style tags
// <b>, <i>, <u>: each kind present anywhere in a line is removed and its
// escape code is put in front of the whole line.

#include <string>
#include <string_view>

namespace zorbit {

struct ColourNameResult {
  std::string text;    // prefix + the text without the tags
  std::string prefix;  // the escape codes collected (the last colour prefix)
};

ColourNameResult ColourNameTags(std::string_view text);

}  // namespace zorbit
