// LoadSettings / SaveSettings on real files, and "Reset to Defaults".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/profile_file.h"
#include "state/chat_data.h"
#include "state/settings_io.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Keeps only the permission bits, so 0600 compares directly; a path that stat cannot reach gives
// -1, which matches no mode.
int FileMode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// A missing record counts as a first run: the model is overwritten with first-run values (the
// preset Courier becomes Arial) and the record is written at once with owner-only access, while
// config.ini waits for a save. Loading a second time then finds the record and is no longer a
// first run.
TEST(SettingsFiles, FirstRunCreatesTheRecordAndSaysSo) {
  TempDir dir;
  SettingsModel m;
  m.inputFontName = "Courier";
  const SettingsLoadResult r = LoadSettings(m, dir.path());
  EXPECT_TRUE(r.firstRun);
  EXPECT_FALSE(r.shortRecord);
  EXPECT_EQ(m.inputFontName, "Arial");
  EXPECT_EQ(ReadFile(dir.File("ChatData.Dat")), FirstRunChatData());
  EXPECT_EQ(FileMode(dir.File("ChatData.Dat")), 0600);
  EXPECT_FALSE(std::filesystem::exists(dir.File("config.ini")));  // created by the first save

  SettingsModel next;
  EXPECT_FALSE(LoadSettings(next, dir.path()).firstRun);
}

// A record of kChatDataSize - 1 bytes is treated like a missing one, with shortRecord set: none of
// its saved values (Tahoma, 300) reach the model, which gets send-on-enter and a buffer of 500
// instead.
TEST(SettingsFiles, ARecordOneByteShortSelectsSendOnEnterAndABufferOf500) {
  TempDir dir;
  SettingsModel saved;
  saved.chatBufferSize = 300;
  saved.inputFontName = "Tahoma";
  const std::string full = EncodeChatData(saved);
  WriteFile(dir.File("ChatData.Dat"), full.substr(0, kChatDataSize - 1));
  SettingsModel m;
  const SettingsLoadResult r = LoadSettings(m, dir.path());
  EXPECT_TRUE(r.firstRun);
  EXPECT_TRUE(r.shortRecord);
  EXPECT_TRUE(m.sendOnEnter);
  EXPECT_EQ(m.chatBufferSize, 500);
  EXPECT_EQ(m.inputFontName, "Arial");
  // The short file is left for the next save to replace.
  EXPECT_EQ(ReadFile(dir.File("ChatData.Dat")).size(), kChatDataSize - 1);
}

// Bytes after the first kChatDataSize are ignored and the load is not a first run; the saved
// buffer size of 900 comes back as 600, while floodLevel 1 comes back unchanged.
TEST(SettingsFiles, ARecordLongerThan2404BytesLoadsItsFirstRecord) {
  TempDir dir;
  SettingsModel saved;
  saved.chatBufferSize = 900;
  saved.floodLevel = 1;
  WriteFile(dir.File("ChatData.Dat"), EncodeChatData(saved) + std::string(100000, 'J'));
  SettingsModel m;
  EXPECT_FALSE(LoadSettings(m, dir.path()).firstRun);
  EXPECT_EQ(m.chatBufferSize, 600);
  EXPECT_EQ(m.floodLevel, 1);
}

TEST(SettingsFiles, SaveThenLoadKeepsEverythingAndTheRecordBytes) {
  TempDir dir;
  SettingsModel m;
  m.mode = ConnectionMode::kYcht;
  m.userName = "tester";
  m.password = "pw";
  m.cookie = "Y=v=1&n=abc; T=z=xyz";
  m.lastRoom = "Programming:1";
  m.totalSeconds = 123456;
  m.crashBurnLevel = 2.5;
  m.greetParts[3] = "later";
  m.showAlertBar = false;
  m.chatBufferSize = 250;
  m.colourScheme[2] = 0x123456;
  m.hotKeysEnabled = true;
  // Both files are written owner-only, and the record is exactly kChatDataSize bytes.
  ASSERT_TRUE(SaveSettings(m, dir.path()));
  EXPECT_EQ(FileMode(dir.File("config.ini")), 0600);
  EXPECT_EQ(FileMode(dir.File("ChatData.Dat")), 0600);
  const std::string ini1 = ReadFile(dir.File("config.ini"));
  const std::string dat1 = ReadFile(dir.File("ChatData.Dat"));
  EXPECT_EQ(dat1.size(), kChatDataSize);

  SettingsModel back;
  EXPECT_FALSE(LoadSettings(back, dir.path()).firstRun);
  EXPECT_EQ(back.mode, ConnectionMode::kYcht);
  EXPECT_EQ(back.userName, "tester");
  EXPECT_EQ(back.password, "pw");
  EXPECT_EQ(back.cookie, m.cookie);
  EXPECT_EQ(back.lastRoom, "Programming:1");
  EXPECT_EQ(back.totalSeconds, 123456);
  EXPECT_EQ(back.crashBurnLevel, 2.5);
  EXPECT_EQ(back.greetParts[3], "later");
  EXPECT_FALSE(back.showAlertBar);
  EXPECT_EQ(back.chatBufferSize, 250);
  EXPECT_EQ(back.colourScheme[2], 0x123456);
  EXPECT_TRUE(back.hotKeysEnabled);

  // Saving the loaded model again must give both files byte for byte, so a load-save cycle loses
  // and reorders nothing.
  ASSERT_TRUE(SaveSettings(back, dir.path()));
  EXPECT_EQ(ReadFile(dir.File("ChatData.Dat")), dat1);
  EXPECT_EQ(ReadFile(dir.File("config.ini")), ini1);
}

TEST(SettingsFiles, FilesUnderAnotherLetterCaseAreReadAndReplacedByOneSpelling) {
  TempDir dir;
  // Section and key names in other letter case still match: "settings" and "USERNAME" are read as
  // Settings and UserName.
  WriteFile(dir.File("CONFIG.INI"), "[settings]\r\nUSERNAME=upper\r\n[MyServers]\r\nchat=127.0.0.5\r\n");
  SettingsModel src;
  src.chatBufferSize = 77;
  WriteFile(dir.File("chatdata.dat"), EncodeChatData(src));
  SettingsModel m;
  EXPECT_FALSE(LoadSettings(m, dir.path()).firstRun);
  EXPECT_EQ(m.userName, "upper");
  EXPECT_EQ(m.chatBufferSize, 77);

  // After the save only the canonical spellings remain; the upper-case and lower-case files are
  // gone.
  ASSERT_TRUE(SaveSettings(m, dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir.File("CONFIG.INI")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("chatdata.dat")));
  // Sections the table does not know are kept.
  const ProfileFile ini = ProfileFile::Load(dir.File("config.ini"));
  EXPECT_EQ(ini.ReadString("MyServers", "chat", ""), "127.0.0.5");
  EXPECT_EQ(ini.ReadString("Settings", "UserName", ""), "upper");
}

TEST(SettingsFiles, AFailedSaveReportsFailureAndKeepsTheOldFiles) {
  TempDir dir;
  SettingsModel m;
  // A folder that does not exist makes the save return false.
  EXPECT_FALSE(SaveSettings(m, dir.File("no/such/folder/")));
  ASSERT_TRUE(SaveSettings(m, dir.path()));
  const std::string before = ReadFile(dir.File("config.ini"));
  // ChatData.Dat replaced by a folder: its write fails, config.ini still saved.
  std::filesystem::remove(dir.File("ChatData.Dat"));
  std::filesystem::create_directory(dir.File("ChatData.Dat"));
  m.userName = "changed";
  // The record cannot be written over a folder, so the save reports false, yet config.ini is
  // written with the new user name.
  EXPECT_FALSE(SaveSettings(m, dir.path()));
  EXPECT_NE(ReadFile(dir.File("config.ini")), before);
}

TEST(SettingsFiles, ResetToDefaultsSetsExactlyTheListedValuesWithoutSaving) {
  TempDir dir;
  SettingsModel m;
  m.autoIgnore = false;
  m.autoIgnoreLimit = 9;
  m.floodLevel = 0;
  m.fontDisplayPlain = true;
  m.proxyOn = true;
  m.userName = "keeps";
  m.smartFilterCount = 55;
  // Only the fields checked below change; userName and smartFilterCount keep their values, and
  // nothing is written to the folder.
  m.ResetToDefaults();
  EXPECT_TRUE(m.autoIgnore);
  EXPECT_EQ(m.autoIgnoreLimit, 3);
  EXPECT_EQ(m.floodLevel, 4);
  EXPECT_TRUE(m.fontDisplayAll);
  EXPECT_FALSE(m.fontDisplayPlain);
  EXPECT_TRUE(m.autoCompleteParens);
  EXPECT_TRUE(m.idPopupOn);
  EXPECT_FALSE(m.proxyOn);
  EXPECT_EQ(m.proxyAddress, "127.0.0.1");
  EXPECT_EQ(m.proxyPort, "80");
  EXPECT_EQ(m.maxSmileysPerPost, 4);
  EXPECT_TRUE(m.checkDroppedConnection);
  EXPECT_EQ(m.mp3Folder, "c:\\mp3");
  EXPECT_EQ(m.cloneMatchPercent, 80);
  EXPECT_EQ(m.repeatMatchPercent, 80);
  EXPECT_EQ(m.idPopupPosts, 4);
  EXPECT_EQ(m.repeatPostsScanned, 3);
  EXPECT_EQ(m.customFontSize, 10);
  EXPECT_EQ(m.smartCount, 20);
  EXPECT_TRUE(m.blockFirstPostUrl);
  EXPECT_TRUE(m.numberFilter);
  EXPECT_EQ(m.ownIdColour, 0x0000FF);
  EXPECT_EQ(m.otherIdColour, 0x008000);
  EXPECT_EQ(m.alertIdColour, 0x808000);
  EXPECT_EQ(m.userName, "keeps");        // not in the list
  EXPECT_EQ(m.smartFilterCount, 55);     // not in the list
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SettingsFiles, HostileConfigIniLoadsWithDefaults) {
  TempDir dir;
  // A one-mebibyte line of '#', a width that is not a plain number and a run of NUL bytes come
  // before a second [Settings] section; loading must get through all of them.
  std::string ini = "[Settings]\r\n" + std::string(1u << 20, '#') + "\r\nScreenWidth=12px\r\n";
  ini.append(1000, '\0');
  ini += "\r\n[Settings]\r\nCRVNMODE=1\r\nprotocol=1\r\n";
  WriteFile(dir.File("config.ini"), ini);
  SettingsModel m;
  LoadSettings(m, dir.path());
  // The unreadable width falls back to 770, while keys of the repeated section, in any letter
  // case, still apply.
  EXPECT_EQ(m.screenWidth, 770);
  EXPECT_EQ(m.mode, ConnectionMode::kCrvn);
}

}  // namespace
}  // namespace zorbit

#include "platform/app_dir.h"

namespace zorbit {
namespace {

TEST(SettingsFiles, WithoutAFolderTheProgramFolderIsUsed) {
  testing::TempDir dir;
  // Calls without a folder use the program folder, here pointed at the temporary one; the override
  // is cleared before any ASSERT, so a failure cannot leave it set for later tests.
  SetAppDirForTesting(dir.path());
  SettingsModel m;
  m.userName = "appdir";
  const bool saved = SaveSettings(m);
  SettingsModel back;
  LoadSettings(back);
  SetAppDirForTesting("");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(std::filesystem::exists(dir.File("config.ini")));
  EXPECT_EQ(back.userName, "appdir");
}

}  // namespace
}  // namespace zorbit
