/*
 * Tests how the program folder is chosen. A test override set by SetAppDirForTesting beats the
 * ZORBIT_HOME variable, which beats the default, and each answer ends in one slash.
 * DefaultProgramFolder is checked against fake folder layouts in a temp folder, steered through
 * HOME and XDG_DATA_HOME. The tests change process-wide environment variables, so each one unsets
 * or restores what it touched.
 */
#include "platform/app_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace zorbit {
namespace {

TEST(AppDir, EnvironmentVariableWinsAndEndsWithSlash) {
  // Clears any test override first, since an override would beat the variable being tested.
  SetAppDirForTesting("");
  setenv("ZORBIT_HOME", "/tmp/zorbit-home", 1);
  EXPECT_EQ(AppDir(), "/tmp/zorbit-home/");
  setenv("ZORBIT_HOME", "/tmp/zorbit-home/", 1);
  // A value that already ends in a slash gets no second one.
  EXPECT_EQ(AppDir(), "/tmp/zorbit-home/");
  unsetenv("ZORBIT_HOME");
  // With the variable gone, AppDir falls back to a default that still ends in a slash and differs
  // from the old variable's value.
  const std::string exeDir = AppDir();
  ASSERT_FALSE(exeDir.empty());
  EXPECT_EQ(exeDir.back(), '/');
  EXPECT_NE(exeDir, "/tmp/zorbit-home/");
}

TEST(AppDir, TestOverrideBeatsEnvironment) {
  setenv("ZORBIT_HOME", "/tmp/a", 1);
  SetAppDirForTesting("/tmp/b");
  EXPECT_EQ(AppDir(), "/tmp/b/");
  // An empty override turns the override off, so the variable shows through again.
  SetAppDirForTesting("");
  EXPECT_EQ(AppDir(), "/tmp/a/");
  unsetenv("ZORBIT_HOME");
}

// An installed client (<prefix>/bin beside <prefix>/share/zorbit) keeps its
// files in the user's data folder, made on first use; a build folder, a
// "bin" without share/zorbit, or share/zorbit beside another folder name
// keep the executable's folder.
TEST(AppDir, InstalledClientUsesTheUsersDataFolder) {
  testing::TempDir t;
  namespace fs = std::filesystem;
  fs::create_directories(t.File("prefix/bin"));
  fs::create_directories(t.File("prefix/share/zorbit"));
  fs::create_directories(t.File("bare/bin"));
  fs::create_directories(t.File("build/ui"));
  fs::create_directories(t.File("build/share/zorbit"));
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const std::string saved_xdg = old_xdg ? old_xdg : "";
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";

  // HOME points inside the temp folder, so the data folder that gets created lands there and not
  // in the real home.
  setenv("HOME", t.File("home").c_str(), 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultProgramFolder(t.File("prefix/bin")), t.File("home/.local/share/zorbit/"));
  EXPECT_TRUE(fs::is_directory(t.File("home/.local/share/zorbit")));
  setenv("XDG_DATA_HOME", t.File("xdg").c_str(), 1);
  EXPECT_EQ(DefaultProgramFolder(t.File("prefix/bin")), t.File("xdg/zorbit/"));
  // A relative XDG_DATA_HOME is ignored, and HOME's .local/share is used instead.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DefaultProgramFolder(t.File("prefix/bin")), t.File("home/.local/share/zorbit/"));

  // bare/bin has no share/zorbit beside it and build/ui is not named bin, so both keep the given
  // folder, with a slash added.
  EXPECT_EQ(DefaultProgramFolder(t.File("bare/bin")), t.File("bare/bin/"));
  EXPECT_EQ(DefaultProgramFolder(t.File("build/ui")), t.File("build/ui/"));

  // Puts back the saved values, or unsets them if they were absent, since other tests in the
  // process read them.
  if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  if (old_home) setenv("HOME", saved_home.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
}  // namespace zorbit
