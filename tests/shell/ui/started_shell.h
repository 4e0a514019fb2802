#pragma once
// The real client started in a fresh program folder. The folder holds the
// files that saving `saved` writes (ChatData.Dat always, config.ini when
// asked), as an earlier run leaves them, so start-up does not stop for the
// first-run processor check.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app_dir.h"
#include "shell/root/client_root.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "state/settings_io.h"
#include "support/temp_dir.h"

namespace zorbit::testing {

// Writes what saving `saved` makes into `folder`.
inline void SeedProgramFolder(const TempDir& folder, const SettingsModel& saved,
                              bool with_config) {
  TempDir scratch;
  ASSERT_TRUE(SaveSettings(saved, scratch.path()));
  WriteFile(folder.File("ChatData.Dat"), ReadFile(scratch.File("ChatData.Dat")));
  if (with_config) WriteFile(folder.File("config.ini"), ReadFile(scratch.File("config.ini")));
}

class StartedShellTest : public ::testing::Test {
 protected:
  void StartShell(const SettingsModel& saved = {}, bool with_config = false) {
    SetAppDirForTesting(dir_.path());
    SeedProgramFolder(dir_, saved, with_config);
    app_ = std::make_unique<ShellApp>();
    app_->Start();
    ASSERT_NE(app_->root(), nullptr);
  }
  void TearDown() override {
    app_.reset();
    SetAppDirForTesting("");
  }
  TForm1& form() { return *app_->form(); }

  TempDir dir_;
  std::unique_ptr<ShellApp> app_;
};

}  // namespace zorbit::testing
