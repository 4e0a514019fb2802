// config.ini: the key table, its defaults, the special load steps, and
// hostile files.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/profile_file.h"
#include "state/config_keys.h"
#include "state/password_scramble.h"
#include "state/settings_io.h"

namespace zorbit {
namespace {

// Changes only the ASCII letters A-Z and a-z, so other bytes pass through untouched.
std::string ChangeCase(std::string s, bool upper) {
  for (char& c : s) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// A value of the key's type that differs from its default.
std::string OtherValue(const ConfigKey& k, int i) {
  // Bool flips a "0" default to "1" and any other default to "0". Integer gives 1000+i. Float
  // gives for example "3.25" for i = 3. String includes the key's write name, so each key gets a
  // distinct text.
  switch (k.type) {
    case ConfigType::Bool: return std::string(k.load_default) == "0" ? "1" : "0";
    case ConfigType::Integer: return std::to_string(1000 + i);
    case ConfigType::Float: return std::to_string(i) + ".25";
    case ConfigType::String: return "text " + std::to_string(i) + " of " + k.write_name;
  }
  return {};
}

// Because userName and mode are changed before an empty file is read, the final check shows that
// ReadConfig sets every key, using its default when the key is absent.
TEST(ConfigKeys, TableDefaultsAreTheModelDefaults) {
  // A fresh model saves exactly the table's load defaults, and an empty file
  // loads into exactly a fresh model.
  const ProfileFile saved = ProfileFile::Parse(WriteConfig(SettingsModel{}));
  for (const ConfigKey& k : ConfigKeys()) {
    if (!k.save) continue;
    EXPECT_EQ(saved.ReadString(k.section, k.write_name, "<missing>"), k.load_default) << k.write_name;
  }
  SettingsModel loaded;
  loaded.userName = "changed";
  loaded.mode = ConnectionMode::kCrvn;
  ReadConfig("", loaded);
  EXPECT_EQ(WriteConfig(loaded), WriteConfig(SettingsModel{}));
}

// Only keys marked save count, and each one appears exactly once across the six sections.
TEST(ConfigKeys, SaveWritesEveryKeyInTableOrder) {
  const ProfileFile saved = ProfileFile::Parse(WriteConfig(SettingsModel{}));
  std::size_t expected = 0;
  for (const ConfigKey& k : ConfigKeys()) expected += k.save ? 1 : 0;
  std::size_t written = 0;
  for (const std::string& s : saved.Sections()) written += saved.Keys(s).size();
  EXPECT_EQ(written, expected);
  // Sections appear in the order their first key is written.
  EXPECT_EQ(saved.Sections(),
            (std::vector<std::string>{"Settings", "Sounds", "Event", "Colors", "Emotes", "Interface"}));
  EXPECT_EQ(saved.Keys("Settings").front(), "protocol");
  EXPECT_EQ(saved.Keys("Settings").back(), "Password");
}

TEST(ConfigKeys, EveryKeyLoadsUnderAnyLetterCaseAndSurvivesSaveThenLoad) {
  int i = 0;
  for (const ConfigKey& k : ConfigKeys()) {
    ++i;
    if (!k.save) continue;  // read-only keys are checked below
    const std::string value = OtherValue(k, i);
    for (bool upper : {false, true}) {
      // Puts the section in one letter case and the key name in the other, for example
      // "[SETTINGS]" with "pmwindowtime=...". The value must come back under write_name, which may
      // be spelled differently from read_name.
      const std::string ini = "[" + ChangeCase(k.section, upper) + "]\r\n" +
                              ChangeCase(k.read_name, !upper) + "=" + value + "\r\n";
      SettingsModel m;
      ReadConfig(ini, m);
      const ProfileFile saved = ProfileFile::Parse(WriteConfig(m));
      EXPECT_EQ(saved.ReadString(k.section, k.write_name, "<missing>"), value)
          << k.section << "/" << k.read_name << (upper ? " upper section" : " lower section");
      SettingsModel again;
      // A second read and write must give identical text, so saving is stable after one round
      // trip.
      ReadConfig(WriteConfig(m), again);
      EXPECT_EQ(WriteConfig(again), WriteConfig(m)) << k.write_name;
    }
  }
}

TEST(ConfigKeys, SpellingsWrittenOneWayAndReadAnother) {
  SettingsModel m;
  // Read names may differ in spelling from the written ones (PmWindowtime, quickpic, Time), and
  // the second file shows that any letter case of both section and key is accepted.
  ReadConfig("[Settings]\nPmWindowtime=11\nquickpic=1\n[Event]\nTime=09:15\n", m);
  EXPECT_EQ(m.pmWindowTime, "11");
  EXPECT_TRUE(m.quickPic);
  EXPECT_EQ(m.eventTime, "09:15");
  ReadConfig("[settings]\nPMWINDOWTIME=12\nQuickPic=0\n[EVENT]\ntime=10:00\n", m);
  EXPECT_EQ(m.pmWindowTime, "12");
  EXPECT_FALSE(m.quickPic);
  EXPECT_EQ(m.eventTime, "10:00");
}

TEST(ConfigKeys, ReadOnlyKeysLoadButAreNotWritten) {
  SettingsModel m;
  // These two keys are loaded but WriteConfig omits them.
  ReadConfig("[Settings]\nScreenMaximized=0\nCustomMessagesSetup=1\n", m);
  EXPECT_FALSE(m.screenMaximized);
  EXPECT_TRUE(m.customMessagesSetup);
  const ProfileFile saved = ProfileFile::Parse(WriteConfig(m));
  EXPECT_FALSE(saved.HasKey("Settings", "ScreenMaximized"));
  EXPECT_FALSE(saved.HasKey("Settings", "CustomMessagesSetup"));
}

TEST(ConfigKeys, ModeRadiosLetCrvnWinOverYchtOverYmsgOverDhtml) {
  struct Case { const char* protocol; const char* ycht; const char* crvn; ConnectionMode want; };
  // CRVNMODE=1 gives kCrvn whatever the others are. Otherwise YCHTMODE=1 gives kYcht, otherwise
  // protocol=1 gives kYmsg, and all zeros give kDhtml. A section with none of the keys gives
  // kYmsg.
  for (const Case& c : {Case{"1", "0", "0", ConnectionMode::kYmsg}, Case{"0", "0", "0", ConnectionMode::kDhtml},
                        Case{"1", "1", "0", ConnectionMode::kYcht}, Case{"0", "1", "0", ConnectionMode::kYcht},
                        Case{"1", "0", "1", ConnectionMode::kCrvn}, Case{"0", "1", "1", ConnectionMode::kCrvn},
                        Case{"", "", "", ConnectionMode::kYmsg}}) {
    std::string ini = "[Settings]\r\n";
    if (*c.protocol) ini += std::string("protocol=") + c.protocol + "\r\nYCHTMODE=" + c.ycht + "\r\nCRVNMODE=" + c.crvn + "\r\n";
    SettingsModel m;
    ReadConfig(ini, m);
    EXPECT_EQ(m.mode, c.want) << c.protocol << c.ycht << c.crvn;
    SettingsModel again;
    ReadConfig(WriteConfig(m), again);
    EXPECT_EQ(again.mode, c.want);
  }
}

TEST(ConfigKeys, UserListPanelBelowFiveBecomesEight) {
  // Any stored width below 5, including 0 and negatives, loads as 8; 5 and above are kept.
  for (auto [stored, want] : {std::pair{3, 8}, {4, 8}, {-20, 8}, {5, 5}, {125, 125}, {0, 8}}) {
    SettingsModel m;
    ReadConfig("[Settings]\nUserListPanel=" + std::to_string(stored) + "\n", m);
    EXPECT_EQ(m.userListPanelWidth, want) << stored;
  }
}

TEST(ConfigKeys, PasswordIsScrambledAndEmptyWhenNotRemembered) {
  // Each byte is raised by its 1-based position plus kPasswordScrambleK, so the 'a' of "a" becomes
  // 'a'+1+K and the 'b' of "ab" becomes 'b'+2+K.
  EXPECT_EQ(ScramblePassword("a"), std::string(1, static_cast<char>('a' + 1 + kPasswordScrambleK)));
  EXPECT_EQ(ScramblePassword("ab"), (std::string{static_cast<char>('a' + 1 + kPasswordScrambleK),
                                                 static_cast<char>('b' + 2 + kPasswordScrambleK)}));
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  // All 256 byte values survive a round trip, so the byte arithmetic wraps modulo 256.
  EXPECT_EQ(UnscramblePassword(ScramblePassword(every_byte)), every_byte);

  SettingsModel m;
  m.password = "s3cret!Pass";
  m.rememberPassword = true;
  ProfileFile saved = ProfileFile::Parse(WriteConfig(m));
  EXPECT_EQ(saved.ReadString("Settings", "Password", ""), ScramblePassword("s3cret!Pass"));
  SettingsModel back;
  ReadConfig(WriteConfig(m), back);
  EXPECT_EQ(back.password, "s3cret!Pass");

  // A password whose scrambled form holds a line break (byte 0xFF at
  // position 4 becomes LF) cannot be stored faithfully: it is not stored.
  const std::string unlucky = std::string("abc") + '\xff';
  ASSERT_NE(ScramblePassword(unlucky).find('\n'), std::string::npos);
  m.password = unlucky;
  SettingsModel lost;
  ReadConfig(WriteConfig(m), lost);
  EXPECT_EQ(lost.password, "");

  // When the password is not remembered, the key is still written, with an empty value.
  m.rememberPassword = false;
  saved = ProfileFile::Parse(WriteConfig(m));
  EXPECT_TRUE(saved.HasKey("Settings", "Password"));
  EXPECT_EQ(saved.ReadString("Settings", "Password", "x"), "");
}

TEST(ConfigKeys, TotalTimeKeepsItsLow32Bits) {
  SettingsModel m;
  // 2^32 + 3,000,000,000 keeps only its low 32 bits, 3,000,000,000, which as int32 is written as
  // 3,000,000,000 - 4,294,967,296 = -1,294,967,296. Reading that back gives 3,000,000,000 again,
  // so the loader treats the 32 bits as unsigned.
  m.totalSeconds = (std::int64_t{1} << 32) + 3000000000LL;  // low 32 bits above INT32_MAX
  const ProfileFile saved = ProfileFile::Parse(WriteConfig(m));
  EXPECT_EQ(saved.ReadString("Settings", "TotalTime", ""), std::to_string(static_cast<std::int32_t>(3000000000LL)));
  SettingsModel back;
  ReadConfig(WriteConfig(m), back);
  EXPECT_EQ(back.totalSeconds, 3000000000LL);
}

TEST(ConfigKeys, HostileFilesGiveDefaultsAndNeverStop) {
  SettingsModel m;
  // Covers junk bytes, an unclosed section header, a key with no name, non-numeric and 1 MiB
  // values, a 1 MiB line without '=', an empty value, numbers followed by text, and the [Settings]
  // section repeated three times.
  std::string ini = "\x01\x02 binary junk\r\n[Settings\r\n===\r\n[Settings]\r\nScreenWidth=wide\r\n";
  ini += "ScreenHeight=" + std::string(1u << 20, '9') + "\r\n";  // a 1 MiB number
  ini += std::string(1u << 20, 'z') + "\r\n";                     // a 1 MiB garbage line
  ini += "AlphaBlend=\r\nReconnectT=5 minutes\r\nCrashBurnLevel=high\r\n";
  ini += "[Settings]\r\nformtop=77\r\nScreenWidth=900\r\nUserName=second\r\n";
  ini += "[Settings]\r\nUserName=third\r\n";
  ReadConfig(ini, m);
  // When a key is repeated across sections, the first occurrence is used even if it is invalid:
  // the bad ScreenWidth gives the default rather than 900, and UserName is "second", not "third".
  EXPECT_EQ(m.screenWidth, 770);   // non-numeric: the default, not the later duplicate
  EXPECT_EQ(m.screenHeight, 362);  // out of range: the default
  EXPECT_EQ(m.alphaBlend, 220);
  EXPECT_EQ(m.reconnectMinutes, 3);
  EXPECT_EQ(m.crashBurnLevel, 0.0);
  EXPECT_EQ(m.formTop, 77);        // a key only in the repeated section is found
  EXPECT_EQ(m.userName, "second");
}

}  // namespace
}  // namespace zorbit
