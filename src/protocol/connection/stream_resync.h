#pragma once
// Finding the next packet boundary in received bytes that do not start with
// the protocol's magic.
#include <cstddef>
#include <string_view>

namespace zorbit {

// The position of the first place in `bytes` where a packet may start: the
// magic followed by one zero byte, or a tail of `bytes` that is the
// beginning of that pattern (the rest of it is still to come). npos when
// there is none; such bytes can be dropped.
std::size_t FindResyncPoint(std::string_view bytes, std::string_view magic);

}  // namespace zorbit
