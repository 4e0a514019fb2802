// Smiley downloads against the bundled server's smiley web service over
// loopback: good pictures are stored, bad answers leave a marker and are
// not asked for again, one name is fetched once however often it is
// wanted, and the table is replaced only by a good one.
#include <gtest/gtest.h>

#include <filesystem>

#include "chat_text/smileys/smiley_downloads.h"
#include "chat_text/smileys/smiley_pictures.h"
#include "chat_text/smileys/smiley_table.h"
#include "devserver/dev_server.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class SmileyDownloadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    devserver::DevServerOptions options = devserver::AnyFreePorts();
    ASSERT_TRUE(server_.Start(options));
    downloads_ = std::make_unique<SmileyDownloads>(dir_.path(), SmileyServer{"127.0.0.1", server_.web_port()});
    QObject::connect(downloads_.get(), &SmileyDownloads::pictureArrived,
                     [this](const std::string& p) { arrived_.push_back(p); });
    QObject::connect(downloads_.get(), &SmileyDownloads::pictureFailed,
                     [this](const std::string& p) { failed_.push_back(p); });
    QObject::connect(downloads_.get(), &SmileyDownloads::status,
                     [this](const std::string& t) { statuses_.push_back(t); });
  }
  bool Settle() { return WaitFor([&] { return downloads_->Idle(); }, 30000); }
  int Requests(const std::string& name) { return server_.smileys().Requests("/~zorbit/rtfimages/" + name); }

  testing::TempDir dir_;
  devserver::DevServer server_;
  std::unique_ptr<SmileyDownloads> downloads_;
  std::vector<std::string> arrived_, failed_, statuses_;
};

TEST_F(SmileyDownloadsTest, APictureIsFetchedOnceAndStored) {
  for (int i = 0; i < 500; ++i) downloads_->RequestPicture("srv_zz.");
  EXPECT_TRUE(downloads_->InFlight("srv_zz."));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests("srv_zz"), 1);
  EXPECT_EQ(arrived_, std::vector<std::string>{"srv_zz."});
  EXPECT_FALSE(PictureGroupOf(testing::ReadFile(dir_.File("srv_zz."))).empty());
  EXPECT_EQ(statuses_, std::vector<std::string>{"Smiley File: srv_zz. Finished Downloading"});
  EXPECT_FALSE(downloads_->RequestPicture("srv_zz."));  // it is there now
  // Unsafe names never reach the server.
  EXPECT_FALSE(downloads_->RequestPicture("../../etc."));
  EXPECT_FALSE(downloads_->RequestPicture("a\r\nHost: x."));
}

TEST_F(SmileyDownloadsTest, BadAnswersLeaveAMarkerAndAreNotAskedAgain) {
  downloads_->SetTimeouts(10000, 1500);  // the slow one sends for 16 s
  // huge_1 declares 4096x4096 pixels in a tiny run-length bitmap.
  const std::vector<std::string> bad = {"gone_1.", "short_1.", "html_1.", "inject_1.", "slow_1.", "huge_1."};
  for (const std::string& name : bad) EXPECT_TRUE(downloads_->RequestPicture(name));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(arrived_.empty());
  EXPECT_EQ(failed_.size(), bad.size());
  for (const std::string& name : bad) {
    EXPECT_FALSE(Exists(dir_.File(name))) << name;
    EXPECT_TRUE(Exists(dir_.File(FailedMarkerName(name)))) << name;
    EXPECT_FALSE(downloads_->RequestPicture(name)) << name;
    EXPECT_EQ(Requests(name.substr(0, name.size() - 1)), 1) << name;
  }
  EXPECT_EQ(statuses_.back(), "New Smiley Download Failed.");
}

TEST_F(SmileyDownloadsTest, ManyPicturesAllArriveAFewAtATime) {
  for (int i = 0; i < 20; ++i) downloads_->RequestPicture("p" + std::to_string(i) + ".");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(arrived_.size(), 20u);
}

TEST_F(SmileyDownloadsTest, OnlyAGoodTableReplacesTheFile) {
  testing::WriteFile(dir_.File("smileyref.txt"), ":) y_01.\r\n");
  int tables = 0;
  QObject::connect(downloads_.get(), &SmileyDownloads::tableArrived, [&] { ++tables; });
  downloads_->RequestTable();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(testing::ReadFile(dir_.File("smileyref.txt")), server_.smileys().table());
  EXPECT_EQ(tables, 1);
  // An answer without a single entry (an error text, an empty body) keeps
  // the table the user has.
  for (const char* served : {"", "Server busy, try later"}) {
    server_.smileys().SetTable(served);
    downloads_->RequestTable();
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(tables, 1);
  SmileyTable table;
  EXPECT_GT(table.Load(testing::ReadFile(dir_.File("smileyref.txt"))), 0u);
}

}  // namespace
}  // namespace zorbit
