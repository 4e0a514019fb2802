#pragma once
// Letter case of user ids in the private-message logic: ids are compared
// and lower-cased with the one code page 1252 case table
// (platform/cp1252_fold.h) that the protocol and the filters use.
#include <string>
#include <string_view>

#include "platform/cp1252_fold.h"

namespace zorbit {

inline std::string PmLowerId(std::string_view id) {
  std::string out(id);
  for (char& c : out) c = static_cast<char>(kCp1252Fold[static_cast<unsigned char>(c)]);
  return out;
}

inline bool PmSameId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (kCp1252Fold[static_cast<unsigned char>(a[i])] != kCp1252Fold[static_cast<unsigned char>(b[i])])
      return false;
  }
  return true;
}

}  // namespace zorbit
