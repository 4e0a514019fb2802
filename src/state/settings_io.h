#pragma once
// Loading and saving the two settings files, config.ini and ChatData.Dat,
// in the program folder (or another folder, for tests).
#include <string>

#include "state/settings_model.h"

namespace zorbit {

inline constexpr const char* kConfigFileName = "config.ini";
inline constexpr const char* kChatDataFileName = "ChatData.Dat";

struct SettingsLoadResult {
  // ChatData.Dat was missing or unreadable: the caller shows the first-run
  // processor-speed messages (and takes the estimate).
  bool firstRun = false;
  // It was there but shorter than a record: "Send On Enter" and a chat
  // buffer of 500 were selected.
  bool shortRecord = false;
};

// Reads config.ini (every key in table order; missing keys give their
// defaults) and then ChatData.Dat into `m`. A missing ChatData.Dat is
// created with the first-run record. `folder` ends with "/"; empty means
// AppDir(). The files are found under any letter case.
SettingsLoadResult LoadSettings(SettingsModel& m, const std::string& folder = {});

// Writes config.ini (every saved key in table order; other sections and keys
// already in the file are kept) and then ChatData.Dat. Both are replaced
// atomically and readable by their owner only: they hold the scrambled
// password and the web cookie. Returns false when either write failed.
bool SaveSettings(const SettingsModel& m, const std::string& folder = {});

// The config.ini part alone, for tests and tools.
void ReadConfig(const std::string& ini_text, SettingsModel& m);
std::string WriteConfig(const SettingsModel& m, const std::string& existing_ini_text = {});

}  // namespace zorbit
