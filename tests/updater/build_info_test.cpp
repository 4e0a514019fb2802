// The client's reading of the build information and of build numbers.
#include <gtest/gtest.h>

#include <clocale>

#include "shell/update/build_info.h"

namespace zorbit {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "|";
  return out;
}

TEST(BuildInfo, ShowsTheVersionBlockAndOffersOnlyANewerBuild) {
  const std::string info = "//*version*// \r\n205.5\r\n13 December 2026\r\n//*Text*//\r\nSteadier.\r\nFaster.";
  const BuildInfoReport newer = ReadBuildInfo(info, "204");
  EXPECT_EQ(newer.latest, "205.5");
  EXPECT_TRUE(newer.newer);
  EXPECT_EQ(Joined(newer.lines), "Latest Build: 205.5|Date Of Release: 13 December 2026||Steadier.\r\nFaster.|");
  EXPECT_FALSE(ReadBuildInfo("//*version*// \r\n204\r\nx\r\n//*Text*//\r\n", "204").newer);  // equal
  EXPECT_FALSE(ReadBuildInfo("//*version*// \r\n203\r\nx\r\n//*Text*//\r\n", "204").newer);
  // A build text that is not a number asks nothing, but is shown.
  const BuildInfoReport odd = ReadBuildInfo("//*version*// \r\n2,05e3\r\nx\r\n//*Text*//\r\n", "204");
  EXPECT_FALSE(odd.newer);
  EXPECT_EQ(odd.lines.front(), "Latest Build: 2,05e3");
}

TEST(BuildInfo, HeaderAndErrorLines) {
  // No version block: only the text after "//header//" (less one character).
  const BuildInfoReport header = ReadBuildInfo("junk //header// Server moved.", "204");
  EXPECT_TRUE(header.latest.empty());
  EXPECT_EQ(Joined(header.lines), "Server moved.|");
  const BuildInfoReport missing = ReadBuildInfo("//*version*// \r\n205\r\nx\r\n//*Text*//\r\nError 404 here", "204");
  EXPECT_EQ(missing.lines.back(), "Error Getting Build Information...");
  EXPECT_TRUE(ReadBuildInfo("nothing to see", "204").lines.empty());
  EXPECT_TRUE(ReadBuildInfo("//*version*//", "204").lines.size() >= 3);  // cut short: no read past the end
}

TEST(BuildNumber, ReadTheSameInEveryLocale) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where present: "," would be the decimal sign
  EXPECT_EQ(ParseBuildNumber("205.5"), 205.5);
  EXPECT_FALSE(ParseBuildNumber("205,5"));
  std::setlocale(LC_ALL, "C");
  for (const char* bad : {"", "1e3", " 204", "-1", "205.", "x"}) EXPECT_FALSE(ParseBuildNumber(bad)) << bad;
}

}  // namespace
}  // namespace zorbit
