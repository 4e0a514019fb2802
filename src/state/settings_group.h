#pragma once
// The groups of settings whose changes are announced (SettingsHub).
namespace zorbit {

// Which readers a change concerns. A subscriber names the groups it reads;
// kAll reaches every subscriber.
enum class SettingsGroup : unsigned {
  kNone = 0,              // no announcement: its readers read it when they use it
  kConnection = 1u << 0,  // proxy, servers, cookie, login fields
  kRoom = 1u << 1,        // room session options (enter/leave, knock...)
  kDisplay = 1u << 2,     // chat display, decoder, own-line echo
  kComposer = 1u << 3,    // composer, input box, text toys
  kSounds = 1u << 4,      // "Zorbit Message Sounds"
  kLogging = 1u << 5,     // chat logging
  kShell = 1u << 6,       // main window, hot keys, bars
  kFilters = 1u << 7,     // protection filters (flood, spam, clones, alerts)
  kPrivateMessages = 1u << 8,  // PM options (enabled, friends only, answers)
  kBuddies = 1u << 9,     // buddy list options ("Auto Reject Add Buddy")
  kAll = ~0u,
};

constexpr SettingsGroup operator|(SettingsGroup a, SettingsGroup b) {
  return static_cast<SettingsGroup>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Overlaps(SettingsGroup a, SettingsGroup b) {
  return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

}  // namespace zorbit
