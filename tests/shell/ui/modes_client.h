#pragma once
// The running client (as `zorbit` runs it) in YCHT or CRVN mode against the
// bundled server: the fixture of running_client.h started in another mode,
// and a second user in the same mode composed by the same root.
#include <functional>

#include "running_client.h"

namespace zorbit::testing {

using ModeUser = SecondUser;

class ModesClientTest : public RunningClientTest {
 protected:
  // Starts the server and the client in `mode` (logging in by itself);
  // returns without waiting for the login.
  void StartInMode(ConnectionMode mode, const std::function<void(SettingsModel&)>& prepare = {},
                   const std::function<void(devserver::DevServer&)>& server_setup = {}) {
    StartWithServerReady(server_setup, InMode(mode, prepare));
  }
  // Started in `mode` and in the room.
  void StartInRoom(ConnectionMode mode, const std::function<void(SettingsModel&)>& prepare = {}) {
    StartInMode(mode, prepare);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains("demo"); })) << Shown();
  }
  ModeUser& JoinModeUser(ConnectionMode mode, const std::function<void(SettingsModel&)>& prepare = {}) {
    other_ = std::make_unique<SecondUser>(*server_, dir_.path(), "other", InMode(mode, prepare));
    EXPECT_TRUE(WaitFor([&] { return other_->InRoom() && form().ListBox1->model().Contains("other"); }))
        << Shown();
    return *other_;
  }

 private:
  static std::function<void(SettingsModel&)> InMode(ConnectionMode mode,
                                                    const std::function<void(SettingsModel&)>& prepare) {
    return [mode, prepare](SettingsModel& s) {
      s.mode = mode;
      if (prepare) prepare(s);
    };
  }
};

}  // namespace zorbit::testing
