#include "platform/app_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zorbit {
namespace {

TEST(AppDir, EnvironmentVariableWinsAndEndsWithSlash) {
  SetAppDirForTesting("");
  setenv("ZORBIT_HOME", "/tmp/zorbit-home", 1);
  EXPECT_EQ(AppDir(), "/tmp/zorbit-home/");
  setenv("ZORBIT_HOME", "/tmp/zorbit-home/", 1);
  EXPECT_EQ(AppDir(), "/tmp/zorbit-home/");
  unsetenv("ZORBIT_HOME");
  const std::string exeDir = AppDir();
  ASSERT_FALSE(exeDir.empty());
  EXPECT_EQ(exeDir.back(), '/');
  EXPECT_NE(exeDir, "/tmp/zorbit-home/");
}

TEST(AppDir, TestOverrideBeatsEnvironment) {
  setenv("ZORBIT_HOME", "/tmp/a", 1);
  SetAppDirForTesting("/tmp/b");
  EXPECT_EQ(AppDir(), "/tmp/b/");
  SetAppDirForTesting("");
  EXPECT_EQ(AppDir(), "/tmp/a/");
  unsetenv("ZORBIT_HOME");
}

}  // namespace
}  // namespace zorbit
