#pragma once
// The main menu as a table: where each entry sits, its caption, and what
// choosing it does: run an entry of the command registry, or (a check item)
// set one setting and announce its group, so the subsystems that read it
// apply it at once. An entry whose command is not registered, or that is
// marked `disabled`, is shown disabled.
#include <cstddef>

#include "state/settings_group.h"
#include "state/settings_model.h"

namespace zorbit {

struct MenuEntry {
  const char* path;     // top-level menu, then sub-menus joined with "/"; empty: on the bar itself
  const char* caption;
  const char* command = nullptr;  // command registry entry; nullptr: none
  bool checkable = false;
  bool visible = true;
  int scheme = -1;      // colour scheme number of "colour scheme" (its argument)
  bool checked = false; // the check mark when the window is made
  // A check item bound to a setting: it shows the setting, and choosing it
  // sets it and announces `group` (kNone: its readers read it when they
  // use it, so nothing needs telling).
  bool SettingsModel::*setting = nullptr;
  SettingsGroup group = SettingsGroup::kNone;
  // One of a pair of items over one setting ("On" / "Off"): ticked while
  // the setting equals `chosen_value`; choosing it sets that value.
  bool chooses = false;
  bool chosen_value = true;
  bool disabled = false;  // shown disabled whatever runs
};

// All entries in menu order.
const MenuEntry* MainMenuEntries(std::size_t* count);

}  // namespace zorbit
