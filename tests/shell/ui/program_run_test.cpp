// Starts and stops the real client through ZORBIT_QUIT_AFTER_MS and checks
// what the shutdown leaves in the program folder.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>

#include "state/settings_io.h"
#include "support/build_paths.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

int RunClient(const std::string& home, int quit_after_ms) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("ZORBIT_HOME"), QString::fromStdString(home));
  env.insert(QStringLiteral("ZORBIT_QUIT_AFTER_MS"), QString::number(quit_after_ms));
  p.setProcessEnvironment(env);
  p.start(QString::fromStdString(testing::BuildPath("ZORBIT_CLIENT_PATH")), {});
  if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished(5000);
    return -1;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

std::vector<std::string> PartialFiles(const std::string& root) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".$$$") == 0) out.push_back(name);
  }
  return out;
}

TEST(ClientRun, StartAndStopLeaveTheSavedSettingsAndNoPartialDownloads) {
  TempDir home;
  std::filesystem::create_directories(home.File("visagio"));
  std::filesystem::create_directories(home.File("RtfImages"));
  std::filesystem::create_directories(home.File("cheeta_avs"));
  WriteFile(home.File("visagio/someone.jpg.$$$"), "half a picture");
  WriteFile(home.File("RtfImages/smile.gif.$$$"), "half a smiley");
  WriteFile(home.File("cheeta_avs/cheeta_x.jpg.$$$"), "half an avatar");
  WriteFile(home.File("config.ini"), "[Settings]\r\nUserName=tester\r\nReconnectT=9\r\n");

  // First run: no ChatData.Dat yet; the second run starts from what the first saved.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(RunClient(home.path(), 400), 0) << "run " << run;
    const std::string ini = ReadFile(home.File("config.ini"));
    const std::string record = ReadFile(home.File("ChatData.Dat"));
    ASSERT_EQ(record.size(), 2404u);
    EXPECT_TRUE(PartialFiles(home.path()).empty());
    EXPECT_NE(ini.find("UserName=tester"), std::string::npos);
    EXPECT_NE(ini.find("ReconnectT=9"), std::string::npos);

    // Loading what the client left and saving it again over a copy gives
    // the same bytes: the files are exactly what the save writes.
    SettingsModel m;
    LoadSettings(m, home.path());
    TempDir again;
    WriteFile(again.File("config.ini"), ini);
    ASSERT_TRUE(SaveSettings(m, again.path()));
    EXPECT_EQ(ReadFile(again.File("config.ini")), ini);
    EXPECT_EQ(ReadFile(again.File("ChatData.Dat")), record);
  }
  EXPECT_FALSE(std::filesystem::exists(home.File("config.ini.tmp")));
}

}  // namespace
}  // namespace zorbit
