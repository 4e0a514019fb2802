/*
 * Loads and saves the settings by walking the ConfigKeys() table, where each key's field variant
 * picks a typed read or write of config.ini and its load_default text gives the value for a
 * missing key. After config.ini, LoadSettings reads the ChatData.Dat record. A missing or
 * unreadable record marks a first run, and a missing one is created with the first-run record. A
 * record that DecodeChatData rejects also sets shortRecord. SaveSettings parses the existing
 * config.ini first so that keys outside the table survive, then writes both files owner-only;
 * ReadConfig and WriteConfig do the config.ini part on text alone.
 */
#include "state/settings_io.h"

#include <climits>
#include <type_traits>
#include <variant>

#include "platform/app_dir.h"
#include "platform/atomic_file.h"
#include "platform/file_case.h"
#include "platform/profile_file.h"
#include "state/chat_data.h"
#include "state/config_keys.h"

namespace zorbit {
namespace {

// The file to read: the one spelling we write, else any other letter case.
std::string ExistingFile(const std::string& folder, const char* name) {
  // An empty result means no spelling exists, and callers treat it as an absent file.
  return FindPathAnyCase(folder, name);
}

// Any default text but exactly "0" counts as true.
bool DefaultBool(const ConfigKey& k) { return std::string_view(k.load_default) != "0"; }
int DefaultInt(const ConfigKey& k) {
  long long v = 0;
  // A default that does not parse as an integer in int's range falls back to 0.
  return ParseProfileInteger(k.load_default, INT_MIN, INT_MAX, v) ? static_cast<int>(v) : 0;
}
double DefaultFloat(const ConfigKey& k) {
  double v = 0;
  return ParseProfileFloat(k.load_default, v) ? v : 0.0;
}

// Dispatches on the type the key's variant holds: plain member pointers are assigned directly and
// accessors go through set. The final branch takes every remaining alternative and reads it as a
// string.
void LoadKey(const ProfileFile& ini, const ConfigKey& k, SettingsModel& m) {
  std::visit(
      [&](auto&& f) {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, bool SettingsModel::*>) {
          m.*f = ini.ReadBool(k.section, k.read_name, DefaultBool(k));
        } else if constexpr (std::is_same_v<T, int SettingsModel::*>) {
          m.*f = ini.ReadInteger(k.section, k.read_name, DefaultInt(k));
        } else if constexpr (std::is_same_v<T, double SettingsModel::*>) {
          m.*f = ini.ReadFloat(k.section, k.read_name, DefaultFloat(k));
        } else if constexpr (std::is_same_v<T, std::string SettingsModel::*>) {
          m.*f = ini.ReadString(k.section, k.read_name, k.load_default);
        } else if constexpr (std::is_same_v<T, BoolAccessor>) {
          f.set(m, ini.ReadBool(k.section, k.read_name, DefaultBool(k)));
        } else if constexpr (std::is_same_v<T, IntAccessor>) {
          f.set(m, ini.ReadInteger(k.section, k.read_name, DefaultInt(k)));
        } else {
          f.set(m, ini.ReadString(k.section, k.read_name, k.load_default));
        }
      },
      k.field);
}

// Mirrors LoadKey but writes under write_name, which the table may set apart from read_name.
void SaveKey(ProfileFile& ini, const ConfigKey& k, const SettingsModel& m) {
  std::visit(
      [&](auto&& f) {
        using T = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<T, bool SettingsModel::*>) {
          ini.WriteBool(k.section, k.write_name, m.*f);
        } else if constexpr (std::is_same_v<T, int SettingsModel::*>) {
          ini.WriteInteger(k.section, k.write_name, m.*f);
        } else if constexpr (std::is_same_v<T, double SettingsModel::*>) {
          ini.WriteFloat(k.section, k.write_name, m.*f);
        } else if constexpr (std::is_same_v<T, std::string SettingsModel::*>) {
          ini.WriteString(k.section, k.write_name, m.*f);
        } else if constexpr (std::is_same_v<T, BoolAccessor>) {
          ini.WriteBool(k.section, k.write_name, f.get(m));
        } else if constexpr (std::is_same_v<T, IntAccessor>) {
          ini.WriteInteger(k.section, k.write_name, f.get(m));
        } else {
          ini.WriteString(k.section, k.write_name, f.get(m));
        }
      },
      k.field);
}

void ApplyFirstRun(SettingsModel& m) {
  // The options keep their current values; only the input font is set.
  m.inputFontName = "Arial";
}

}  // namespace

void ReadConfig(const std::string& ini_text, SettingsModel& m) {
  const ProfileFile ini = ProfileFile::Parse(ini_text);
  // Keys whose load flag is false are skipped and keep the values already in m.
  for (const ConfigKey& k : ConfigKeys())
    if (k.load) LoadKey(ini, k, m);
}

std::string WriteConfig(const SettingsModel& m, const std::string& existing_ini_text) {
  // Starting from the existing text keeps sections and keys the table does not name.
  ProfileFile ini = ProfileFile::Parse(existing_ini_text);
  for (const ConfigKey& k : ConfigKeys())
    if (k.save) SaveKey(ini, k, m);
  return ini.Serialize();
}

SettingsLoadResult LoadSettings(SettingsModel& m, const std::string& folder_in) {
  const std::string folder = FolderOrAppDir(folder_in);
  SettingsLoadResult result;

  const std::string ini_path = ExistingFile(folder, kConfigFileName);
  // With no config.ini an empty profile is used, so every loaded key takes its default.
  const ProfileFile ini = ini_path.empty() ? ProfileFile() : ProfileFile::Load(ini_path);
  for (const ConfigKey& k : ConfigKeys())
    if (k.load) LoadKey(ini, k, m);

  const std::string dat_path = ExistingFile(folder, kChatDataFileName);
  std::string record;
  // Short-circuiting means ReadFileBounded runs only when a file was found; a found file it fails
  // to read also takes the first-run path but is not overwritten.
  if (dat_path.empty() || !ReadFileBounded(dat_path, kChatDataSize, record)) {
    // First run: write the first-run record so the next start is a normal
    // one. A record that exists but cannot be read is left alone.
    if (dat_path.empty())
      WriteFileOneSpelling(folder, kChatDataFileName, FirstRunChatData(), FileAccess::OwnerOnly);
    result.firstRun = true;
    ApplyFirstRun(m);
    return result;
  }
  // A record DecodeChatData rejects still counts as a first run; "Send On Enter" and a 500-line
  // buffer are set before the first-run font.
  if (!DecodeChatData(record, m)) {
    m.sendOnEnter = true;
    m.chatBufferSize = 500;
    result.firstRun = true;
    result.shortRecord = true;
    ApplyFirstRun(m);
  }
  return result;
}

bool SaveSettings(const SettingsModel& m, const std::string& folder_in) {
  const std::string folder = FolderOrAppDir(folder_in);
  // Keep whatever else the file holds (sections of other features, keys of
  // newer versions).
  const std::string ini_path = ExistingFile(folder, kConfigFileName);
  ProfileFile ini = ini_path.empty() ? ProfileFile() : ProfileFile::Load(ini_path);
  for (const ConfigKey& k : ConfigKeys())
    if (k.save) SaveKey(ini, k, m);
  // Both writes are attempted even when the first fails, so a config.ini failure does not stop
  // ChatData.Dat being written.
  const bool ini_ok = WriteFileOneSpelling(folder, kConfigFileName, ini.Serialize(), FileAccess::OwnerOnly);
  const bool dat_ok =
      WriteFileOneSpelling(folder, kChatDataFileName, EncodeChatData(m), FileAccess::OwnerOnly);
  return ini_ok && dat_ok;
}

}  // namespace zorbit
