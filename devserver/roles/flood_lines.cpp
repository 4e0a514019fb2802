/*
 * Builds the flood role's lines as pure functions of plan and index. FloodLineText hashes the
 * index with Mix and picks one of three builders from that hash. FloodSender and the builders
 * agree on the bot number index % senders + 1, so a caller can recompute any line.
 */
#include "devserver/roles/flood_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zorbit::devserver::roles {
namespace {

// Shout and RandomWords keep their lines within these bounds; Counted only pads up to kMinBytes.
constexpr std::size_t kMinBytes = 100;
constexpr std::size_t kMaxBytes = 200;

constexpr std::array<std::string_view, 6> kShouts = {"FLOOD", "FLOOD!!", "SPAM", "LOL", "WAKE UP", "HELLO??"};
constexpr std::array<std::string_view, 32> kWords = {
    "pizza", "monday", "kettle", "robot", "purple", "banana", "server", "window", "rain",   "guitar", "orbit",
    "coffee", "zebra", "tuesday", "lamp",  "river",  "pixel",  "castle", "sock",   "thunder", "pencil", "moon",
    "bicycle", "cheese", "ladder", "ocean", "hammer", "violin", "cactus", "tunnel", "comet",  "mango"};

// SplitMix64: a fixed, well spread hash of the index.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Bot 3 gets "LOL" repeated until it reaches at least 100 + (3 * 37) % 90 = 121 bytes, and the
// same bot always gets the same line.
std::string Shout(int bot) {
  const std::string_view word = kShouts[static_cast<std::size_t>(bot) % kShouts.size()];
  // Room for one more word past the length: the line stays within kMaxBytes.
  const std::size_t length = kMinBytes + (static_cast<std::size_t>(bot) * 37) % (kMaxBytes - kMinBytes - 10);
  std::string out(word);
  while (out.size() < length) out.append(" ").append(word);
  return out;
}

std::string Counted(int bot, long nth) {
  std::string out = FloodBotId(bot) + " says: this is line " + std::to_string(nth) +
                    " of my wall of text and I will keep typing until this room gives up";
  while (out.size() < kMinBytes) out += " !!!";
  return out;
}

// The hash sets the target length (100..200) and, mixed again before each word, picks the next
// word. The last word may overshoot, so the line is cut back to kMaxBytes.
std::string RandomWords(std::uint64_t hash) {
  const std::size_t length = kMinBytes + hash % (kMaxBytes - kMinBytes + 1);
  std::string out;
  while (out.size() < length) {
    hash = Mix(hash);
    if (!out.empty()) out += ' ';
    out += kWords[hash % kWords.size()];
  }
  out.resize(std::min(out.size(), kMaxBytes));
  return out;
}

}  // namespace

FloodPlan Bounded(const FloodPlan& plan) {
  return {std::clamp(plan.senders, 1, kMaxFloodSenders), std::clamp(plan.lines, 0L, kMaxFloodLines)};
}

// Single digits get a leading zero: 7 gives "flood_bot07", 12 gives "flood_bot12".
std::string FloodBotId(int n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 2) digits.insert(0, "0");
  return std::string(kFloodBotPrefix) + digits;
}

std::string FloodSender(const FloodPlan& plan, long index) {
  return FloodBotId(static_cast<int>(index % Bounded(plan).senders) + 1);
}

std::string FloodLineText(const FloodPlan& plan, long index) {
  const int senders = Bounded(plan).senders;
  const int bot = static_cast<int>(index % senders) + 1;
  const std::uint64_t hash = Mix(static_cast<std::uint64_t>(index));
  // Residues 0 to 4 shout, 5 to 7 count and 8 to 9 give random words. With 20 senders, index 45 is
  // bot 6's line number 45 / 20 + 1 = 3.
  switch (hash % 10) {
    case 0: case 1: case 2: case 3: case 4:
      return Shout(bot);
    case 5: case 6: case 7:
      return Counted(bot, index / senders + 1);
    default:
      return RandomWords(hash);
  }
}

}  // namespace zorbit::devserver::roles
