#pragma once
// The keys of config.ini as a table: one row per key, in the order the save
// writes them and the load reads them. Saving and loading walk this table;
// a key with a special rule reaches the model through an accessor pair.
#include <span>
#include <string>
#include <variant>

#include "state/settings_model.h"

namespace zorbit {

enum class ConfigType { Bool, Integer, Float, String };

struct BoolAccessor {
  bool (*get)(const SettingsModel&);
  void (*set)(SettingsModel&, bool);
};
struct IntAccessor {
  long long (*get)(const SettingsModel&);
  void (*set)(SettingsModel&, int);
};
struct StringAccessor {
  std::string (*get)(const SettingsModel&);
  void (*set)(SettingsModel&, const std::string&);
};

using ConfigField = std::variant<bool SettingsModel::*, int SettingsModel::*,
                                 double SettingsModel::*, std::string SettingsModel::*,
                                 BoolAccessor, IntAccessor, StringAccessor>;

struct ConfigKey {
  const char* section;
  const char* write_name;  // the spelling the save writes
  const char* read_name;   // the spelling the load asks for (names ignore case)
  ConfigType type;
  const char* load_default;  // as it would stand in the file
  bool save;
  bool load;
  ConfigField field;
};

// Every key, in save order.
std::span<const ConfigKey> ConfigKeys();

}  // namespace zorbit
