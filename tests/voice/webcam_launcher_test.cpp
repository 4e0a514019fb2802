// The webcam launcher: which packets each action sends (YMSG mode only),
// the window it opens or closes, the token taken from the server's reply,
// and the programs it starts with one argument per value.
#include <gtest/gtest.h>

#include <fstream>

#include "protocol/packet_builders.h"
#include "protocol/ymsg_header.h"
#include "support/temp_dir.h"
#include "voice/webcam_launcher.h"

namespace zorbit {
namespace {

// Tests build a WebcamLauncher over a temporary program folder, with a FakeWebcamView that logs
// window opens and closes, the shown values and the status. Its queries return the fixture's ctx_,
// collect sent packets in sent_, give room "Lounge:1" and read the cam key from cam_. The program
// starter is replaced, so a launch only records the program path and arguments. Tests compare sent
// packets with the packet builders in each connection mode, read the token from replies built by
// Reply, and check argument lists and missing-program reports.
struct FakeWebcamView : WebcamView {
  void ShowWebcamValues(const WebcamValues& v) override { shown = v; }
  void OpenWebcamWindow() override { events += "open;"; }
  void CloseWebcamWindow() override { events += "close;"; }
  void WebcamStatus(const std::string& t) override { status = t; }
  WebcamValues shown;
  std::string events, status;
};

class WebcamLauncherTest : public ::testing::Test {
 protected:
  // Sets the mode and own id before building, and the context query returns ctx_ at call time, so
  // expected packets can be built from ctx_ afterwards.
  WebcamLauncher& Make(ConnectionMode mode) {
    ctx_.mode = mode;
    ctx_.own_id = "me";
    launcher_ = std::make_unique<WebcamLauncher>(
        view_,
        WebcamQueries{.context = [this] { return ctx_; },
                      .send = [this](const std::string& p) { sent_.push_back(p); },
                      .currentRoom = [] { return std::string("Lounge:1"); },
                      .camKey = [this] { return cam_; }},
        dir_.path());
    // Installed after construction, so no real program is ever started.
    launcher_->SetProgramStarter([this](const QString& p, const QStringList& a) {
      program_ = p.toStdString();
      arguments_ = a;
    });
    return *launcher_;
  }
  // Builds a full reply packet carrying the given key/value pairs in order.
  static std::string Reply(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    YmsgWriter w(kV12, static_cast<YmsgService>(80), std::string_view("\0\0\0\1", 4), std::string(4, '\0'));
    for (const auto& [k, v] : pairs) w.Pair(k, v);
    return w.Finish();
  }
  // Creates a placeholder file, so the launcher finds a program by that name in the folder.
  void Program(const std::string& name) { std::ofstream(dir_.File(name)) << "x"; }

  testing::TempDir dir_;
  PacketContext ctx_;
  FakeWebcamView view_;
  std::vector<std::string> sent_;
  std::string cam_ = "cam7";
  std::string program_;
  QStringList arguments_;
  std::unique_ptr<WebcamLauncher> launcher_;
};

TEST_F(WebcamLauncherTest, ActionsSendTheirPacketsAndOpenTheWindow) {
  const struct {
    const char* name;
    std::function<void(WebcamLauncher&)> act;
    std::function<std::string(const PacketContext&)> packet;
    const char* events;
    const char* viewed;
  } cases[] = {
      {"view", [](WebcamLauncher& w) { w.ViewWebcam("bob"); },
       [](const PacketContext& c) { return BuildWebcamViewRequest(c, "bob"); }, "open;", "bob"},
      {"start", [](WebcamLauncher& w) { w.StartMyWebcam(); },
       [](const PacketContext& c) { return BuildWebcamStart(c); }, "open;", "me"},
      {"invite", [](WebcamLauncher& w) { w.Invite("bob"); },
       [](const PacketContext& c) { return BuildWebcamInvite(c, "bob"); }, "", ""},
  };
  // Every action runs in all three modes: only YMSG mode sends its packet, while the window events
  // and viewed user are the same in each. Invite opens no window and leaves the viewed user empty.
  for (const auto& c : cases) {
    for (ConnectionMode mode : {ConnectionMode::kYmsg, ConnectionMode::kDhtml, ConnectionMode::kYcht}) {
      SCOPED_TRACE(c.name);
      sent_.clear();
      view_.events.clear();
      view_.shown = {};
      WebcamLauncher& w = Make(mode);
      c.act(w);
      if (mode == ConnectionMode::kYmsg) {
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_.front(), c.packet(ctx_));
      } else {
        EXPECT_TRUE(sent_.empty());
      }
      // The window is the same in every mode.
      EXPECT_EQ(view_.events, c.events);
      EXPECT_EQ(w.values().viewedUser, c.viewed);
      // When the window opens, the shown values carry the own id as the view-as caption.
      if (*c.events) {
        EXPECT_EQ(view_.shown.viewAsCaption, "me");
      }
    }
  }
}

TEST_F(WebcamLauncherTest, GetTokenAsksForTheUserInTheBox) {
  WebcamLauncher& w = Make(ConnectionMode::kYmsg);
  WebcamValues v = w.values();
  v.viewedUser = "typed";
  w.EditValues(v);
  // GetToken asks for the user typed into the values, not the last viewed one, and opens no
  // window.
  w.GetToken();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_.front(), BuildWebcamViewRequest(ctx_, "typed"));
  EXPECT_EQ(view_.events, "");
}

TEST_F(WebcamLauncherTest, EveryReplyWritesKey61IntoTheTokenBox) {
  // The header bytes alone, with no pairs, are used to build malformed replies.
  const std::string header_only = Reply({}).substr(0, kYmsgHeaderSize);
  const struct {
    std::string packet;
    std::string token;
  } cases[] = {
      {Reply({{"5", "bob"}, {"61", "tok1"}}), "tok1"},
      // The first pair is found too, since a separator is put in front.
      {header_only + "61\xC0\x80tail", "tail"},
      {Reply({{"61", ""}}), ""},
      // A reply without the key empties the box.
      {Reply({{"5", "bob"}}), ""},
      {header_only, ""},
      {header_only + "61", ""},
      // Shorter than a header: not a reply, the box keeps its text.
      {header_only.substr(0, 10), "user token"},
  };
  for (const auto& c : cases) {
    WebcamLauncher& w = Make(ConnectionMode::kYmsg);
    w.OnWebcamReply(c.packet);
    EXPECT_EQ(w.values().token, c.token) << c.token;
  }
}

// With both programs present the viewer path defaults to ZorbitCam.exe. The viewer gets own id,
// caption ("Anonymous" when anonymous is set), viewed user, cam key and token. The broadcaster
// gets own id, token, cam key and room. StartNow also sets the viewed user to the own id. Each
// launch closes the window, giving one open and three closes.
TEST_F(WebcamLauncherTest, ProgramsGetOneArgumentPerValue) {
  Program("ZorbitCam.exe");
  Program("zorbitcambc.exe");
  WebcamLauncher& w = Make(ConnectionMode::kYmsg);
  EXPECT_EQ(w.values().viewerPath, dir_.File("ZorbitCam.exe"));
  w.ViewWebcam("bob");
  w.OnWebcamReply(Reply({{"61", "t 1"}}));
  cam_.clear();  // an empty value keeps its place

  w.LaunchViewer();
  EXPECT_EQ(program_, dir_.File("ZorbitCam.exe"));
  EXPECT_EQ(arguments_, (QStringList{"me", "me", "bob", "", "t 1"}));
  WebcamValues v = w.values();
  v.anonymous = true;
  w.EditValues(v);
  w.LaunchViewer();
  EXPECT_EQ(arguments_, (QStringList{"me", "Anonymous", "bob", "", "t 1"}));

  w.StartNow();
  EXPECT_EQ(program_, dir_.File("zorbitcambc.exe"));
  EXPECT_EQ(arguments_, (QStringList{"me", "t 1", "", "Lounge:1"}));
  EXPECT_EQ(w.values().viewedUser, "me");
  EXPECT_EQ(view_.events, "open;close;close;close;");
  EXPECT_EQ(view_.status, "");
}

// With no program present, the viewer path defaults to the lower-case zorbitcam.exe.
TEST_F(WebcamLauncherTest, MissingProgramIsReportedAndNothingStarts) {
  WebcamLauncher& w = Make(ConnectionMode::kYmsg);
  EXPECT_EQ(w.values().viewerPath, dir_.File("zorbitcam.exe"));
  w.StartNow();
  EXPECT_EQ(view_.status, "WebCam program not found: " + dir_.File("zorbitcambc.exe"));
  view_.status.clear();
  WebcamValues v = w.values();
  // A folder path exists but is reported as not found, and the starter is never called.
  v.viewerPath = dir_.path();  // a folder is not a program
  w.EditValues(v);
  w.LaunchViewer();
  EXPECT_EQ(view_.status, "WebCam program not found: " + dir_.path());
  EXPECT_TRUE(program_.empty());
  // The window closes all the same.
  EXPECT_EQ(view_.events, "close;close;");
}

}  // namespace
}  // namespace zorbit
