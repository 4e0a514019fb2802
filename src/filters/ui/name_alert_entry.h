#pragma once
// One entry of the "Who Said Your Name?" list, as its owner hands it to the
// window: the text shown (the ID, " @ " and the date and time), the ID and
// the line's plain text. Code page 1252.
#include <string>

namespace zorbit {

struct NameAlertEntry {
  std::string label;
  std::string id;
  std::string plain;
};

}  // namespace zorbit
