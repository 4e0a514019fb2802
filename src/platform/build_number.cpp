#include "platform/build_number.h"

namespace zorbit {

const char* ClientBuildNumber() { return ZORBIT_BUILD_NUMBER; }

}  // namespace zorbit
