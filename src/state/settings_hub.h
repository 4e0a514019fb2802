#pragma once
// The one owner of the running client's settings and lists. Whoever
// changes a setting (the options window when it closes, a menu check, a
// command, a settings load) says which group changed; every subsystem
// subscribes to the groups it reads and applies them at once, so a change
// takes effect in the running session without a new login.
#include <QObject>

#include <functional>

#include "state/lists_model.h"
#include "state/settings_group.h"
#include "state/settings_model.h"

namespace zorbit {

class SettingsHub : public QObject {
  Q_OBJECT
 public:
  explicit SettingsHub(QObject* parent = nullptr) : QObject(parent) {}

  SettingsModel& settings() { return settings_; }
  const SettingsModel& settings() const { return settings_; }
  ListsModel& lists() { return lists_; }
  const ListsModel& lists() const { return lists_; }

  // Announces that the settings of `groups` changed.
  void Changed(SettingsGroup groups) { emit changed(groups); }

  // Runs `apply` now, then whenever one of `groups` changes, for as long
  // as `receiver` lives.
  void Subscribe(QObject* receiver, SettingsGroup groups, std::function<void()> apply) {
    apply();
    connect(this, &SettingsHub::changed, receiver, [groups, apply = std::move(apply)](SettingsGroup g) {
      if (Overlaps(g, groups)) apply();
    });
  }

 signals:
  void changed(zorbit::SettingsGroup groups);

 private:
  SettingsModel settings_;
  ListsModel lists_;
};

}  // namespace zorbit
