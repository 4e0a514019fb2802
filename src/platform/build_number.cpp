#include "platform/build_number.h"

#include <cstddef>

namespace zorbit {
namespace {

// The build number lies in the executable after this marker and ends with
// a NUL byte, so zorbitupdate can read the build of the client file it is
// about to replace without running it.
[[gnu::used]] constexpr char kBuildStamp[] = "//*zorbit build*//" ZORBIT_BUILD_NUMBER;
constexpr std::size_t kBuildStampMarker = sizeof("//*zorbit build*//") - 1;

}  // namespace

const char* ClientBuildNumber() { return kBuildStamp + kBuildStampMarker; }

}  // namespace zorbit
