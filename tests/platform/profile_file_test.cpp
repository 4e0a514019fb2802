/*
 * Tests reading and writing INI-style profile text. Section and key names match without regard to
 * case, and typed readers fall back to their default on anything they cannot parse. Saving keeps
 * unrelated lines and writes CRLF line ends, and hostile or huge input still gives bounded
 * results. Parse reads text in memory, Load reads a file (a missing file gives an empty profile),
 * and Save writes one.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

TEST(ProfileFile, NamesMatchWithoutRegardToCaseAndValuesComeBackAsWritten) {
  ProfileFile p = ProfileFile::Parse("[Settings]\r\nPmWindowtime=12\r\n[Event]\r\ntime=18:30\r\n");
  // The section and the key are both spelt differently from the text, yet the value is found.
  EXPECT_EQ(p.ReadString("settings", "PmWindowTime", "7"), "12");
  EXPECT_EQ(p.ReadString("EVENT", "Time", ""), "18:30");
  EXPECT_EQ(p.ReadString("Event", "Ename", "Some Event"), "Some Event");
  EXPECT_EQ(p.ReadString("Missing", "time", "dflt"), "dflt");

  // Writing a key under another case replaces it instead of adding a second.
  p.WriteString("SETTINGS", "pmwindowtime", "Mixed Case Value");
  // Still one key: the write replaced the existing key instead of adding a second.
  EXPECT_EQ(p.Keys("Settings").size(), 1u);
  EXPECT_EQ(p.ReadString("Settings", "PmWindowtime", ""), "Mixed Case Value");
}

TEST(ProfileFile, TypedReadersFallBackToTheDefault) {
  const ProfileFile p = ProfileFile::Parse(
      "[S]\nint=42\nneg=-7\nhex=0x10\nword=abc\npartial=12abc\nhuge=99999999999\nempty=\n"
      "bool1=1\nbool0=0\nbool2=2\nf1=1.5\nf2=2,25\nfbad=1.2.3\n");
  struct Case { const char* key; int def; int want; };
  // 0x10 reads as 16. Trailing letters, a value past the int range, an empty value and a missing
  // key each give the default.
  for (const Case& c : {Case{"int", 5, 42}, Case{"neg", 5, -7}, Case{"hex", 5, 16}, Case{"word", 5, 5},
                        Case{"partial", 5, 5}, Case{"huge", 5, 5}, Case{"empty", 5, 5}, Case{"nokey", 9, 9}})
    EXPECT_EQ(p.ReadInteger("s", c.key, c.def), c.want) << c.key;
  EXPECT_TRUE(p.ReadBool("S", "bool1", false));
  EXPECT_FALSE(p.ReadBool("S", "bool0", true));
  // Any nonzero number reads as true, and a non-number gives back the default, as the two word
  // cases show.
  EXPECT_TRUE(p.ReadBool("S", "bool2", false));
  EXPECT_TRUE(p.ReadBool("S", "word", true));
  EXPECT_FALSE(p.ReadBool("S", "word", false));
  EXPECT_DOUBLE_EQ(p.ReadFloat("S", "f1", 0), 1.5);
  // A comma is accepted as the decimal point, so 2,25 reads as 2.25; a value with two points is
  // unreadable and gives the default.
  EXPECT_DOUBLE_EQ(p.ReadFloat("S", "f2", 0), 2.25);
  EXPECT_DOUBLE_EQ(p.ReadFloat("S", "fbad", 7.5), 7.5);
}

TEST(ProfileFile, WritesCreateTheFileAndKeepEverythingElse) {
  TempDir dir;
  const std::string path = dir.File("x.ini");
  ProfileFile p = ProfileFile::Load(path);  // missing: empty
  EXPECT_TRUE(p.Sections().empty());
  p.WriteString("A", "k1", "v1");
  p.WriteInteger("B", "n", -3);
  p.WriteBool("A", "flag", true);
  p.WriteFloat("B", "f", 0.5);
  ASSERT_TRUE(p.Save(path));
  // Sections and keys come out in the order they were first written, each line ending in CRLF.
  EXPECT_EQ(ReadFile(path), "[A]\r\nk1=v1\r\nflag=1\r\n[B]\r\nn=-3\r\nf=0.5\r\n");

  // A file with comments and foreign keys keeps them through an update.
  WriteFile(path, "; comment\n[Other]\nkeep=me\n[A]\nk1=old\n");
  p = ProfileFile::Load(path);
  // The names in other case still find [A] and k1, so the old value is replaced in place and the
  // comment and [Other] are kept.
  p.WriteString("a", "K1", "new");
  ASSERT_TRUE(p.Save(path));
  EXPECT_EQ(ReadFile(path), "; comment\r\n[Other]\r\nkeep=me\r\n[A]\r\nk1=new\r\n");
}

TEST(ProfileFile, LineBreaksInAValueCannotInjectKeys) {
  ProfileFile p;
  // The value carries CR LF pairs and a fake section header and key.
  p.WriteString("S", "away", "gone\r\n[S]\r\nPassword=x");
  const ProfileFile back = ProfileFile::Parse(p.Serialize());
  EXPECT_FALSE(back.HasKey("S", "Password"));
  // Each CR and each LF became a space, so the whole value stays on one line and no Password key
  // appears.
  EXPECT_EQ(back.ReadString("S", "away", ""), "gone  [S]  Password=x");
}

TEST(ProfileFile, HostileTextGivesSaneResults) {
  // Garbage lines, keys before any section, a section given twice, blank
  // names, a NUL byte, an unclosed section header, mixed line ends.
  std::string text =
      "garbage without equals\r\n=no name\r\norphan=1\r\n[S]\r\nrandom junk ]]][[\r\n"
      "a=first\r[S ]\nb=second\r\na=shadowed\r\n[T\r\nx=1\r\nnul=ab";
  // Puts a NUL inside the value; the check below looks only at the part before it.
  text.push_back('\0');
  text += "c\r\n";
  const ProfileFile p = ProfileFile::Parse(text);
  // A key before any section belongs to no section and is not found under an empty section name.
  EXPECT_FALSE(p.HasKey("", "orphan"));
  EXPECT_EQ(p.ReadString("S", "a", ""), "first");   // the first occurrence wins
  EXPECT_EQ(p.ReadString("S", "b", ""), "second");  // keys of the repeated section are found
  EXPECT_EQ(p.ReadString("T", "x", ""), "1");
  EXPECT_EQ(p.ReadString("T", "nul", "").substr(0, 2), "ab");
  // Only two sections result, though S appears twice and the T header lacks its closing bracket.
  EXPECT_EQ(p.Sections().size(), 2u);
}

TEST(ProfileFile, AMegabyteLineIsReadAndValuesAreBounded) {
  TempDir dir;
  const std::string path = dir.File("big.ini");
  std::string junk(1u << 20, 'x');
  // A 1 MiB line with no equals sign, then a key whose value is 1 MiB long.
  WriteFile(path, "[S]\r\n" + junk + "\r\nlong=" + junk + "\r\nafter=ok\r\n");
  const ProfileFile p = ProfileFile::Load(path);
  EXPECT_EQ(p.ReadString("S", "after", ""), "ok");
  // The long value is cut to kMaxValueBytes, and the key after it is still read.
  EXPECT_EQ(p.ReadString("S", "long", "").size(), ProfileFile::kMaxValueBytes);
}

TEST(ProfileFile, NumberParsersRejectOverflowAndJunk) {
  long long v = 0;
  // Spaces around the number are allowed. INT32_MAX fits, but one more does not.
  EXPECT_TRUE(ParseProfileInteger(" 2147483647 ", INT32_MIN, INT32_MAX, v));
  EXPECT_EQ(v, 2147483647);
  EXPECT_FALSE(ParseProfileInteger("2147483648", INT32_MIN, INT32_MAX, v));
  // A value beyond 64 bits is refused instead of wrapping around.
  EXPECT_FALSE(ParseProfileInteger("18446744073709551617", INT32_MIN, INT32_MAX, v));
  EXPECT_FALSE(ParseProfileInteger("-", INT32_MIN, INT32_MAX, v));
  EXPECT_FALSE(ParseProfileInteger("0x", INT32_MIN, INT32_MAX, v));
  // A $ prefix marks hexadecimal, so $ff is 255.
  EXPECT_TRUE(ParseProfileInteger("$ff", INT32_MIN, INT32_MAX, v));
  EXPECT_EQ(v, 255);
  double d = 0;
  EXPECT_FALSE(ParseProfileFloat("nan", d));
  // NaN and a value that overflows a double are refused, and a comma works as the decimal point
  // here too.
  EXPECT_FALSE(ParseProfileFloat("1e999", d));
  EXPECT_TRUE(ParseProfileFloat("-0,5", d));
  EXPECT_DOUBLE_EQ(d, -0.5);
}

}  // namespace
}  // namespace zorbit
