#pragma once
// Texts the shell shows for its counters: the traffic totals of "Techy
// Stuff" and the "Info" button.
#include <cstdint>
#include <string>

namespace zorbit {

// A byte total: "N Bytes" below 1,024, else N / 1024 followed by "K".
std::string ByteTotalText(std::int64_t bytes);

// What one count of sent or received bytes puts on the screen.
struct TrafficTexts {
  std::string rate_label;   // "Sent"/"Recv" label: users + " users: " + K + "K"
  int gauge = 0;            // needle gauge value, clamped to 0..7048
  std::string last_packet;  // length + " Bytes"
  std::string total;        // ByteTotalText of the running total
  std::string info_button;  // "Sent: " / "Recv: " + total
};

// `SentBytes` / `ReceivedBytes`. Kept 64-bit so that a long session never
// wraps into negative totals.
class TrafficCounters {
 public:
  // Adds the length of one packet handed to a socket and gives the texts.
  TrafficTexts CountSent(std::int64_t length, int room_users);
  // Adds the length of one socket read and gives the texts.
  TrafficTexts CountReceived(std::int64_t length, int room_users);

  std::int64_t sent() const { return sent_; }
  std::int64_t received() const { return received_; }

 private:
  std::int64_t sent_ = 0;
  std::int64_t received_ = 0;
};

inline constexpr int kModemGaugeMax = 7048;

}  // namespace zorbit
