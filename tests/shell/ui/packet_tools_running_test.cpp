// The packet debug tools in the running client: the packet viewer shows
// the packets of a session while it is open (and nothing once closed), a
// sent packet's dump pasted into the deconstructor gives back the same
// bytes, "Process In Chat" dispatches them, and the CRVN login's password
// never shows.
#include <QPlainTextEdit>
#include <QPushButton>

#include "modes_client.h"
#include "protocol/debug/packet_dump.h"
#include "protocol/ui/chat_modes_windows.h"

namespace zorbit::testing {
namespace {

using namespace std::string_literals;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += (out.empty() ? "" : "\r\n") + l;
  return out;
}

class PacketToolsRunningTest : public ModesClientTest {
 protected:
  PacketViewerWindow* OpenViewer() {
    EXPECT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Debug Options/View Y!Packets")));
    auto* w = qobject_cast<PacketViewerWindow*>(form().SecondaryWindow("TForm3"));
    EXPECT_NE(w, nullptr);
    if (w) {
      EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(root().packetTools().ViewerOpen());
    return w;
  }
  // The packets the client sends from now on.
  void RecordSent() {
    root().connections().packet_log().Subscribe([this](std::string_view bytes, PacketDirection d) {
      if (d == PacketDirection::kOutgoing) sent_.emplace_back(bytes);
    });
  }
  std::vector<std::string> sent_;
};

TEST_F(PacketToolsRunningTest, ViewerShowsTheSessionAndADumpGoesBackByteForByte) {
  StartInRoom(ConnectionMode::kYmsg);
  if (HasFatalFailure()) return;
  RecordSent();
  PacketViewerWindow* viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  JoinSecondUser();
  if (HasFatalFailure()) return;
  root().composer().Post("look at this packet");
  ASSERT_TRUE(WaitFor([&] { return !sent_.empty(); }));
  const std::string packet = sent_.back();
  const std::string dump = Joined(DumpPacketLines(packet, DumpDirection::kOutgoing));
  // The sent line and the other user's join, as the viewer shows them.
  ASSERT_TRUE(WaitFor([&] {
    const std::string shown = viewer->Text();
    return shown.find(dump) != std::string::npos && shown.find("[InComing]") != std::string::npos;
  })) << viewer->Text();
  EXPECT_NE(viewer->Text().find("(Chat Packet Main Room) [OutGoing]"), std::string::npos);

  // Pasted into the deconstructor, the dump is the packet again.
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Toys/Debug Options/Packet DeConstructor")));
  auto* decon = qobject_cast<DeconstructorWindow*>(form().SecondaryWindow("TForm32"));
  ASSERT_NE(decon, nullptr);
  decon->SetInput(dump);
  decon->DebugButton()->click();
  EXPECT_EQ(PacketToolsSubsystem::Decode(decon->Input()), packet);
  EXPECT_EQ(decon->Result().size(), packet.size());

  // "Process In Chat": an incoming room line, dumped and pasted, is shown.
  const std::string line = "YMSG\x00\x10\x00\x00\x00\x00\x00\xA8\x00\x00\x00\x01\x00\x00\x00\x00"s;
  std::string payload = "109"s + "\xC0\x80" + "other" + "\xC0\x80" + "104" + "\xC0\x80" + kRunningRoom + "\xC0\x80" +
                        "117" + "\xC0\x80" + "pasted in chat" + "\xC0\x80";
  std::string incoming = line + payload;
  incoming[8] = static_cast<char>(payload.size() >> 8);
  incoming[9] = static_cast<char>(payload.size() & 0xFF);
  decon->SetInput(Joined(DumpPacketLines(incoming, DumpDirection::kIncoming)));
  decon->ProcessButton()->click();
  EXPECT_TRUE(WaitFor([&] { return Shown().find("pasted in chat") != std::string::npos; })) << Shown();

  // Closed, the viewer gets nothing more.
  viewer->hide();
  EXPECT_FALSE(root().packetTools().ViewerOpen());
  viewer->ClearButton()->click();
  const std::size_t before = sent_.size();
  root().connections().manager().SendKeepAlive();
  ASSERT_TRUE(WaitFor([&] { return sent_.size() > before; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(viewer->Text().empty());
}

TEST_F(PacketToolsRunningTest, CrvnLoginPasswordIsMaskedInTheViewer) {
  StartInMode(
      ConnectionMode::kCrvn,
      [](SettingsModel& s) {
        s.userName = "masked";
        s.password = "s3cr3tpw";
      },
      [](devserver::DevServer& server) { server.accounts().Add("masked", "s3cr3tpw"); });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains("masked"); })) << Shown();
  PacketViewerWindow* viewer = OpenViewer();
  ASSERT_NE(viewer, nullptr);
  RecordSent();
  root().login().AutoConnect();
  ASSERT_TRUE(WaitFor([&] { return !sent_.empty() && sent_.front().find("s3cr3tpw") != std::string::npos; }));
  // The password's eight bytes show as "*" (0x2A) in the hex column.
  ASSERT_TRUE(WaitFor([&] { return viewer->Text().find("2A 2A 2A 2A 2A 2A 2A 2A") != std::string::npos; }))
      << viewer->Text();
  EXPECT_EQ(viewer->Text().find("s3cr3tpw"), std::string::npos);
  EXPECT_EQ(viewer->Text().find("73 33 63 72"), std::string::npos);
}

}  // namespace
}  // namespace zorbit::testing
