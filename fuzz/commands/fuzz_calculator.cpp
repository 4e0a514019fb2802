// Feeds arbitrary bytes to EvaluateExpression. The result must be the error
// text or a finite number in the calculator's output format, and evaluating
// that number again must give the same text. The one exception is a result
// just above the smallest normal long double: rounded to 15 digits it can
// fall below it, and as typed text it is then out of range.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "commands/calculator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string result = zorbit::EvaluateExpression(text);
  if (result == zorbit::kCalculatorError) return 0;
  if (result.empty() || result.size() > 32) std::abort();
  for (const char c : result)
    if (!(c == '-' || c == '+' || c == '.' || c == 'E' || (c >= '0' && c <= '9'))) std::abort();
  long double value = 0;
  const char* const end = result.data() + result.size();
  const auto [ptr, ec] = std::from_chars(result.data(), end, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range && result.find("E-4932") != std::string::npos) return 0;
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) std::abort();
  if (zorbit::EvaluateExpression(result) != result) std::abort();
  return 0;
}
