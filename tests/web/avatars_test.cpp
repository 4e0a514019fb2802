// Avatar downloads against the bundled server over loopback: a picture is
// fetched once however many lines name it, stored whole beside its BMP; a
// failure leaves the marker and is not asked for again; a Cheeta "301" is
// followed (at most twice) and stored under the name asked for; a picture
// whose header states 30000 x 30000 pixels is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "devserver/dev_server.h"
#include "platform/worker_jobs.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"
#include "web/avatars.h"
#include "web/picture_files.h"

namespace zorbit::web {
namespace {

class AvatarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start(devserver::AnyFreePorts()));
    WebServices services;
    services.visagio = {"127.0.0.1", server_.web_port()};
    services.cheeta = {"127.0.0.1", server_.web_port()};
    avatars_ = std::make_unique<AvatarDownloads>(jobs_, dir_.path(), services);
    QObject::connect(avatars_.get(), &AvatarDownloads::status, [this](const std::string& t) { statuses_.push_back(t); });
  }
  bool Settle() { return WaitFor([&] { return avatars_->Idle(); }, 30000); }
  int Requests(const std::string& path) { return server_.web_pages().Requests(path); }
  bool Exists(const std::string& file) { return FileExists(dir_.File(file)); }

  testing::TempDir dir_;
  devserver::DevServer server_;
  WorkerJobs jobs_{8};
  std::unique_ptr<AvatarDownloads> avatars_;
  std::vector<std::string> statuses_;
};

TEST_F(AvatarsTest, AVisagioIsFetchedOnceStoredAndDrawn) {
  for (int i = 0; i < 200; ++i) avatars_->RequestAvatar(AvatarKind::Visagio, "KiTTy");
  EXPECT_TRUE(avatars_->InFlight(AvatarKind::Visagio, "kitty"));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests("/~zorbit/visagio_pgg/avas/kitty.jpg"), 1);
  EXPECT_TRUE(Exists("visagio/kitty.jpg"));
  EXPECT_TRUE(Exists("visagio/kitty.bmp"));
  EXPECT_FALSE(Exists("visagio/kitty.jpg.$$$"));
  EXPECT_EQ(statuses_, std::vector<std::string>{"New Visagio Downloaded!"});
  EXPECT_NE(avatars_->PictureRtf("visagio/kitty").find("\\pict"), std::string::npos);
  avatars_->RequestAvatar(AvatarKind::Visagio, "kitty");  // on disk: no request
  EXPECT_TRUE(avatars_->Idle());
  // Names that are no avatar names are never asked for.
  for (const char* bad : {"../x", "a b", "a/b", "abcdefghijklmnopqrstuvwxyz1234", ""})
    avatars_->RequestAvatar(AvatarKind::Visagio, bad);
  EXPECT_TRUE(avatars_->Idle());
}

TEST_F(AvatarsTest, FailuresLeaveTheMarkerAndAreNotAskedAgain) {
  avatars_->RequestAvatar(AvatarKind::Visagio, "missing1");  // 404
  avatars_->RequestAvatar(AvatarKind::Cheeta, "loop1");      // 301 forever
  avatars_->RequestAvatar(AvatarKind::Cheeta, "giant1");     // 30000 x 30000
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Exists("visagio/missing1.jpg.$$$"));
  EXPECT_TRUE(Exists("cheeta_avs/loop1.jpg.$$$"));
  EXPECT_TRUE(Exists("cheeta_avs/giant1.jpg.$$$"));
  for (const char* file : {"visagio/missing1.jpg", "cheeta_avs/loop1.jpg", "cheeta_avs/giant1.jpg"})
    EXPECT_FALSE(Exists(file)) << file;
  // The loop: the first answer and two redirects.
  EXPECT_EQ(Requests("/avatar/loop1.jpg"), 3);
  avatars_->RequestAvatar(AvatarKind::Visagio, "missing1");
  avatars_->RequestAvatar(AvatarKind::Cheeta, "giant1");
  EXPECT_TRUE(avatars_->Idle());
  EXPECT_EQ(Requests("/~zorbit/visagio_pgg/avas/missing1.jpg"), 1);
}

TEST_F(AvatarsTest, ACheetaRedirectIsFollowedAndStoredUnderTheNameAskedFor) {
  avatars_->RequestAvatar(AvatarKind::Cheeta, "moved_abc");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests("/avatar/abc.jpg"), 1);
  EXPECT_TRUE(Exists("cheeta_avs/moved_abc.jpg"));
  EXPECT_EQ(statuses_, std::vector<std::string>{"New Avatar Downloaded!"});
}

TEST_F(AvatarsTest, AnUnreachableServerLeavesNothingAndWaitsBeforeTryingAgain) {
  WebServices nowhere;
  nowhere.visagio = {"127.0.0.1", 1};
  avatars_->SetServices(nowhere);
  avatars_->RequestAvatar(AvatarKind::Visagio, "lost");
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Exists("visagio/lost.jpg.$$$"));
  avatars_->RequestAvatar(AvatarKind::Visagio, "lost");
  EXPECT_TRUE(avatars_->Idle());  // not before the retry time
}

}  // namespace
}  // namespace zorbit::web
