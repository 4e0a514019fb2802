/*
 * Builds and times the ping the client sends to itself. It makes a random-numbered text, records a
 * start tick and formats the elapsed time as seconds. The random source and the clock are
 * injected, so both can be fixed.
 */
#include "presence/pm/pm_ping.h"

#include <random>

#include "presence/pm/pm_ids.h"
#include "presence/pm/pm_texts.h"

namespace zorbit {

std::string MakePmPingText(std::uint32_t random) {
  // Example: a random value of 70000 gives 70000 mod 65535 = 4465, so the text is the prefix
  // followed by "4465".
  return kPingPrefix + std::to_string(random % 65535u);
}

std::string FormatPingSeconds(std::int64_t elapsed_ms) {
  if (elapsed_ms < 0) elapsed_ms = 0;
  std::string out = std::to_string(elapsed_ms / 1000);
  int fraction = static_cast<int>(elapsed_ms % 1000);
  if (fraction == 0) return out;
  // Three digits keep leading zeros: 12 ms gives "012" and reads "0.012", while 1500 ms gives
  // "500", trimmed to "1.5".
  std::string digits = {static_cast<char>('0' + fraction / 100),
                        static_cast<char>('0' + fraction / 10 % 10),
                        static_cast<char>('0' + fraction % 10)};
  while (digits.back() == '0') digits.pop_back();
  return out + "." + digits;
}

PmPing::PmPing(Random random, PmMsClock tick_ms)
    : random_(std::move(random)), tick_ms_(std::move(tick_ms)), text_(MakePmPingText(random_())) {}

PmPing::PmPing()
    : PmPing([engine = std::mt19937(std::random_device{}())]() mutable {
               return static_cast<std::uint32_t>(engine());
             },
             &PmSteadyMs) {}

const std::string& PmPing::StartPing() {
  start_ = tick_ms_();
  // Each ping gets a new text, so an echo of an earlier ping no longer passes IsEcho.
  text_ = MakePmPingText(random_());
  return text_;
}

bool PmPing::IsEcho(std::string_view sender, std::string_view own_id,
                    std::string_view plain) const {
  return plain == text_ && PmSameId(sender, own_id);
}

std::string PmPing::EchoLine() const {
  return pm_text::kPingTime + FormatPingSeconds(tick_ms_() - start_) + " Seconds";
}

}  // namespace zorbit
