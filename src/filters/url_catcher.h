#pragma once
// The URL catcher's list ("URl List"): web addresses seen in room lines,
// newest first.
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// A non-empty URL not yet in the list (compared as written) is put at its
// top and the list is cut to `max` entries from the end. True when it was
// added (the caller then makes it the sender's last URL).
bool CatchUrl(std::vector<std::string>& urls, std::string_view url, int max);

}  // namespace zorbit
