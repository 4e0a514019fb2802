#pragma once
// The ping the client sends to itself to time the server: `PingText` and
// `PingStart`. "/ping" and "YMSG Ping Time" call StartPing and send the
// text it returns as a PM from the own id to the own id; when that PM comes
// back, the rules post EchoLine() to the room instead of showing it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "presence/pm/pm_answer_gate.h"

namespace zorbit {

inline constexpr const char* kPingPrefix = "[zorbit ping]";

// "[zorbit ping]" + (random mod 65535) in decimal: a number 0..65534.
std::string MakePmPingText(std::uint32_t random);

// The elapsed time of a ping, milliseconds written as seconds: the integer
// part, then "." and the milliseconds with their trailing zeros dropped,
// and no point at all for whole seconds ("0.012", "1.5", "2", "0"). This is
// the shortest decimal form of ms / 1000, exact because the tick count is a
// whole number of milliseconds. A negative time (a clock set back) reads 0.
std::string FormatPingSeconds(std::int64_t elapsed_ms);

class PmPing {
 public:
  using Random = std::function<std::uint32_t()>;

  // `random`: any 32-bit value (taken mod 65535); `tick_ms`: the tick count.
  // PingText is set at once from the first random value; PingStart is 0
  // until a ping is started.
  PmPing(Random random, PmMsClock tick_ms);
  // A random source of its own and the steady clock.
  PmPing();

  const std::string& text() const { return text_; }
  std::int64_t start() const { return start_; }

  // PingStart = now, PingText = a new text; returns the text to send.
  const std::string& StartPing();

  // The PM is the own ping's echo: `plain` equals PingText and `sender`
  // equals `own_id`, letter case ignored.
  bool IsEcho(std::string_view sender, std::string_view own_id, std::string_view plain) const;

  // "Ping Time is: " + FormatPingSeconds(now - PingStart) + " Seconds".
  std::string EchoLine() const;

 private:
  Random random_;
  PmMsClock tick_ms_;
  std::string text_;
  std::int64_t start_ = 0;
};

}  // namespace zorbit
