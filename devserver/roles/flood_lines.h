#pragma once
// The lines of the flooding role: who sends the index-th flood line and
// what it says. Both are pure functions of the plan and the index, so a
// test can compute the whole flood it should receive.
//
// The mix is a room under flood: half the lines are each bot's own shout
// repeated word after word ("FLOOD FLOOD FLOOD ..."), the same every time;
// three in ten are one sentence with the bot's running count; two in ten
// are random words. Every line is 100 to 200 bytes.
#include <string>
#include <string_view>

namespace zorbit::devserver::roles {

inline constexpr std::string_view kFloodRoom = "Flood Zone:1";
// Sender n (1-based) is "flood_bot" with two digits: flood_bot01.
inline constexpr std::string_view kFloodBotPrefix = "flood_bot";
inline constexpr int kMaxFloodSenders = 40;
inline constexpr long kMaxFloodLines = 10'000'000;
// Posts once every flood line has been written.
inline constexpr std::string_view kQuietUser = "quiet_quinn";
inline constexpr std::string_view kQuietText = "quiet_quinn here: is anybody still reading after that flood?";

struct FloodPlan {
  int senders = 20;       // 1 .. kMaxFloodSenders
  long lines = 100'000;   // 0 .. kMaxFloodLines
};

// The plan with both numbers brought into their ranges.
FloodPlan Bounded(const FloodPlan& plan);
// "flood_bot01" for n = 1.
std::string FloodBotId(int n);
// Line `index` (0-based) comes from sender index % senders + 1.
std::string FloodSender(const FloodPlan& plan, long index);
std::string FloodLineText(const FloodPlan& plan, long index);

}  // namespace zorbit::devserver::roles
