// "Launch Voice": which helper is started, with one argument built from the
// session values, and nothing without either helper.
#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"
#include "voice/voice_launchers.h"

namespace zorbit {
namespace {

TEST(VoiceLaunchersTest, StartsTheFirstHelperThatExists) {
  const VoiceLaunchValues v{"me", "Lounge:1", "1600", "key; rm -rf x"};
  const struct {
    std::vector<std::string> files;
    std::string started;  // empty: nothing
  } cases[] = {{{"iexplorer.EXE", "YPager.exe"}, "iexplorer.EXE"}, {{"YPager.exe"}, "YPager.exe"}, {{}, ""}};
  for (const auto& c : cases) {
    testing::TempDir dir;
    for (const std::string& f : c.files) std::ofstream(dir.File(f)) << "x";
    QString program;
    QStringList arguments;
    const bool ran = LaunchVoiceHelper(dir.path(), v, [&](const QString& p, const QStringList& a) {
      program = p;
      arguments = a;
    });
    EXPECT_EQ(ran, !c.started.empty());
    if (!ran) continue;
    EXPECT_EQ(program.toStdString(), dir.File(c.started));
    EXPECT_EQ(arguments, QStringList{QStringLiteral("-+-me-+-Lounge:1-+-1600-+-key; rm -rf x-+-")});
  }
}

}  // namespace
}  // namespace zorbit
