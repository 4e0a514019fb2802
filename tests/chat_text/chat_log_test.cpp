// The daily chat logs: file names, appending line by line, and a log that
// cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "chat_text/chat_log.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Slashes and backslashes become '@', while an empty date or ".." becomes "log.txt".
TEST(DayLogFileName, NeverHoldsAPathSeparator) {
  const struct {
    const char* date;
    const char* want;
  } cases[] = {
      {"12/31/24", "12@31@24.txt"},
      {"31.12.2024", "31.12.2024.txt"},
      {"2024-12-31", "2024-12-31.txt"},
      {"a\\b/c", "a@b@c.txt"},
      {"", "log.txt"},
      {"..", "log.txt"},
  };
  for (const auto& c : cases) {
    const std::string name = DayLogFileName(c.date);
    EXPECT_EQ(name, c.want);
    EXPECT_EQ(name.find('/'), std::string::npos);
  }
  EXPECT_EQ(DayLogFileName(SystemShortDate()).find('/'), std::string::npos);
}

// The hooks read folder and date through this, so changing date switches the file on the next
// call.
struct LogFixture {
  TempDir dir;
  std::string folder = dir.path() + "logs/";
  std::string date = "1/2/2025";
  std::vector<std::string> errors;
  ChatLog log{ChatLog::Hooks{[this] { return folder; }, [this] { return date; },
                             [this](const std::string& m) { errors.push_back(m); }}};
};

TEST(ChatLog, AppendsOneLinePerCallToTheDaysFile) {
  LogFixture f;
  ::mkdir(f.folder.c_str(), 0755);
  // A disabled log reports success and writes nothing.
  EXPECT_TRUE(f.log.LogChatLine("bob", "hi"));  // off: nothing written
  EXPECT_TRUE(ReadFile(f.folder + "1@2@2025.txt").empty());

  f.log.SetEnabled(true);
  EXPECT_TRUE(f.log.LogChatLine("bob", "hi there"));
  EXPECT_TRUE(f.log.LogChatLine("eve", "two\r\nlines"));
  // Each line ends in \r\n, and a line break inside the text becomes two spaces.
  EXPECT_EQ(ReadFile(f.folder + "1@2@2025.txt"), "bob: hi there\r\neve: two  lines\r\n");
  f.date = "1/3/2025";
  EXPECT_TRUE(f.log.LogChatLine("bob", "next day"));
  EXPECT_EQ(ReadFile(f.folder + "1@3@2025.txt"), "bob: next day\r\n");
  EXPECT_TRUE(f.errors.empty());
}

// A file in the folder's place makes each line fail, but the error is reported only once until a
// write succeeds again.
TEST(ChatLog, AnUnwritableLogIsReportedOnceAndRetried) {
  LogFixture f;
  f.log.SetEnabled(true);
  WriteFile(f.dir.path() + "logs", "a file where the folder should be");
  EXPECT_FALSE(f.log.LogChatLine("bob", "one"));
  EXPECT_FALSE(f.log.LogChatLine("bob", "two"));
  EXPECT_EQ(f.errors.size(), 1u);

  // The folder becomes usable: the next line is written.
  ::unlink((f.dir.path() + "logs").c_str());
  ::mkdir(f.folder.c_str(), 0755);
  EXPECT_TRUE(f.log.LogChatLine("bob", "three"));
  EXPECT_EQ(ReadFile(f.folder + "1@2@2025.txt"), "bob: three\r\n");

  // A FIFO in the file's place is refused without blocking, and reported
  // again since logging had recovered in between.
  f.date = "fifo";
  ASSERT_EQ(::mkfifo((f.folder + "fifo.txt").c_str(), 0644), 0);
  EXPECT_FALSE(f.log.LogChatLine("bob", "four"));
  EXPECT_EQ(f.errors.size(), 2u);
}

TEST(ChatLog, NoFolderMeansNoLog) {
  std::vector<std::string> errors;
  // An empty folder fails the line and reports one error.
  ChatLog log{ChatLog::Hooks{[] { return std::string(); }, nullptr,
                             [&](const std::string& m) { errors.push_back(m); }}};
  log.SetEnabled(true);
  EXPECT_FALSE(log.LogChatLine("a", "b"));
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace zorbit
