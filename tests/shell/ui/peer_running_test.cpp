// The file share and the drawing game in the running client: the client as
// `zorbit` runs it and other users composed by the same root negotiate
// access by private message through the bundled server, list each other's
// shares, download byte for byte, fail visibly on refusals and short
// transfers, and draw together on one board.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <filesystem>

#include "peer/share_wire.h"
#include "peer/ui/file_transfer_window.h"
#include "peer/ui/pictionary_window.h"
#include "presence/ui/user_list_panel.h"
#include "running_client.h"

namespace zorbit::testing {
namespace {

namespace fs = std::filesystem;

std::string RandomBytes(std::size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return s;
}

class PeerRunningTest : public RunningClientTest {
 protected:
  void StartBoth() {
    StartLoggedIn();
    if (HasFatalFailure()) return;
    other_ = &JoinSecondUser();
    // Any free ports, so clients and tests never meet on fixed ones; the
    // second user keeps its folders apart from the client's.
    root().peer().SetPorts(0, 0);
    OtherPeer().SetPorts(0, 0);
    OtherPeer().SetFolders(dir_.File("other/Shared"), dir_.File("other/Downloads"));
    QObject::connect(&OtherPeer(), &PeerSubsystem::permissionAsked, &OtherPeer(),
                     [this](int service, const std::string& sender, const std::string&) {
                       OtherPeer().access().Answer(static_cast<PeerService>(service), sender, other_says_yes_);
                     });
  }
  PeerSubsystem& OtherPeer() { return other_->root->peer(); }
  QAction* Menu(const char* caption) { return form().MenuAction("FileShare", caption); }
  // The client's permission question, answered.
  bool AnswerQuestion(const QString& asked, bool yes) {
    QMessageBox* box = nullptr;
    if (!WaitFor([&] {
          for (QMessageBox* b : form().findChildren<QMessageBox*>(QStringLiteral("PeerPermission")))
            if (b->isVisible() && b->text() == asked) box = b;
          return box != nullptr;
        }))
      return false;
    box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    return true;
  }
  FileTransferWindow* TransferWindow() {
    return qobject_cast<FileTransferWindow*>(form().SecondaryWindow("TForm52"));
  }

  SecondUser* other_ = nullptr;
  bool other_says_yes_ = true;
};

TEST_F(PeerRunningTest, TwoClientsGrantAccessListAndDownloadFromEachOther) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  QDir().mkpath(QString::fromStdString(dir_.File("Shared")));
  QDir().mkpath(QString::fromStdString(dir_.File("other/Shared")));
  const std::string song = RandomBytes(2 * 1024 * 1024 + 3);
  WriteFile(dir_.File("Shared/song.bin"), song);
  WriteFile(dir_.File("Shared/notes.txt"), "notes");
  WriteFile(dir_.File("other/Shared/hers.txt"), "her file");
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("FileShare/Enable FileShare")));
  ASSERT_TRUE(root().peer().fileShareOn());
  EXPECT_TRUE(WaitFor([&] { return Shown().find("Server Now Active On Port ") != std::string::npos; }));
  ASSERT_TRUE(OtherPeer().SetFileShareOn(true));

  // The other user asks the client, which asks its user.
  PeerSubsystem& other = OtherPeer();
  std::vector<std::string> statuses;
  bool progressed = false, finished = false, ok = false;
  QObject::connect(&other, &PeerSubsystem::transferStatus, &other,
                   [&](const std::string& s) { statuses.push_back(s); });
  QObject::connect(&other, &PeerSubsystem::transferProgress, &other, [&](int maximum, int position, const std::string&) {
    progressed = progressed || (maximum > 0 && position == maximum);
  });
  QObject::connect(&other, &PeerSubsystem::downloadFinished, &other, [&](bool good, const std::string&) {
    finished = true;
    ok = good;
  });
  other.OpenTransfer("demo");
  other.RequestShareAccess();
  ASSERT_TRUE(AnswerQuestion(QStringLiteral("Do you give permission to other To access your files?"), true));
  ASSERT_TRUE(WaitFor([&] { return !other.remote().host.empty(); }));
  EXPECT_EQ(other.remote().host, "127.0.0.1");
  EXPECT_EQ(other.remote().port, root().peer().fileSharePort());
  other.RequestList();
  ASSERT_TRUE(WaitFor([&] { return other.listing().size() == 2; }));
  EXPECT_EQ(other.listing(), (std::vector<std::string>{"notes.txt", "song.bin"}));
  // The sharer's log file is there, empty.
  EXPECT_TRUE(fs::exists(dir_.File("FileServerlog.txt")));
  EXPECT_EQ(ReadFile(dir_.File("FileServerlog.txt")), "");
  other.Download("song.bin");
  ASSERT_TRUE(WaitFor([&] { return finished; }, 60000));
  EXPECT_TRUE(ok) << statuses.back();
  EXPECT_EQ(statuses.back(), "File Succesfully Downloaded!");
  const auto said = [&](const std::string& text) { return std::find(statuses.begin(), statuses.end(), text); };
  EXPECT_LT(said("Reading In FileShare Data..."), said("Finished Reading In FileShare Data!"));
  EXPECT_LT(said("Attempting to download song.bin"), said("Connected attempting to download song.bin"));
  EXPECT_NE(said("Connected attempting to download song.bin"), statuses.end());
  EXPECT_TRUE(progressed);
  EXPECT_EQ(ReadFile(dir_.File("other/Downloads/song.bin")), song);
  EXPECT_TRUE(WaitFor([&] { return Shown().find("File song.bin Has now been sent.") != std::string::npos; }));

  // The client's user asks back through the user menu and its window.
  ASSERT_TRUE(person().ChooseFromUserList(QStringLiteral("other"), QStringLiteral("FileTransfer")));
  FileTransferWindow* w = TransferWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("FileTransfer Status For: other"));
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Request Permission/IP")));
  ASSERT_TRUE(WaitFor([&] { return w->ListButton().isEnabled(); }));
  EXPECT_EQ(w->Status(), "Access Granted, You may now request a share listing.");
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Get Users FileShare List")));
  ASSERT_TRUE(WaitFor([&] { return w->Names().count() == 1 && w->DownloadButton().isEnabled(); }));
  w->Names().setCurrentRow(0);
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Download Highlighted File")));
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "File Succesfully Downloaded!"; }));
  EXPECT_EQ(w->Progress().value(), w->Progress().maximum());
  EXPECT_EQ(ReadFile(dir_.File("Downloads/hers.txt")), "her file");
}

// A scripted share: lists `listed` and answers every file request with
// `answer`, then closes.
struct ScriptedShare {
  ScriptedShare(std::string listed, std::string answer) {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, listed, answer] {
      QTcpSocket* s = server.nextPendingConnection();
      QObject::connect(s, &QTcpSocket::readyRead, s, [s, listed, answer] {
        const QByteArray request = s->readAll();
        const std::string reply = request.startsWith("LST") ? listed : answer;
        s->write(reply.data(), static_cast<qint64>(reply.size()));
        s->disconnectFromHost();
      });
    });
  }
  QTcpServer server;
};

TEST_F(PeerRunningTest, RefusalsAndShortTransfersReportFailureAndLeaveNoFile) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  // A port in use is reported and the item unticked, never swapped for
  // another port.
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
  root().peer().SetPorts(taken.serverPort(), 0);
  Menu("Enable FileShare")->trigger();
  EXPECT_FALSE(root().peer().fileShareOn());
  EXPECT_FALSE(Menu("Enable FileShare")->isChecked());
  EXPECT_TRUE(WaitFor([&] {
    for (QMessageBox* b : form().findChildren<QMessageBox*>(QStringLiteral("ZorbitMessage")))
      if (b->text() == QStringLiteral("Unable to Bind Socket")) return true;
    return false;
  }));
  person().Type(QStringLiteral("/ip"));
  EXPECT_TRUE(WaitFor([&] {
    const std::size_t at = Shown().find("Your IP Addresses: ");
    return at != std::string::npos && Shown().find("127.0.0.1", at) != std::string::npos;
  }));

  // Refused by the owner: the requester's window says so and goes away.
  other_says_yes_ = false;
  ASSERT_TRUE(OtherPeer().SetFileShareOn(true));
  form().UserListPanel->RunActionFor(UserMenuAction::kFileTransfer, {"other"});
  FileTransferWindow* w = TransferWindow();
  ASSERT_NE(w, nullptr);
  w->RequestButton().click();
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "Failed To Get Access"; }));
  EXPECT_FALSE(w->isVisible());

  // A peer reached through the override field lists a file and then sends
  // less than it announced.
  const std::string sep(1, kShareSep), end(1, kShareEnd);
  ScriptedShare liar("cut.bin\r\n", "cut.bin" + sep + "100000" + sep + end + std::string(1000, 'x'));
  w->show();
  w->ToggleManualAddress("");
  w->findChild<QLineEdit*>()->setText(QStringLiteral("127.0.0.1:%1").arg(liar.server.serverPort()));
  w->ListButton().click();
  ASSERT_TRUE(WaitFor([&] { return w->Names().count() == 1 && w->DownloadButton().isEnabled(); }));
  w->Names().setCurrentRow(0);
  w->DownloadButton().click();
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "Download Failed: the transfer was cut short"; }));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir_.File("Downloads/cut.bin"))));
  EXPECT_EQ(ReadFile(dir_.File("Downloads/cut.bin.$$$")).size(), 1000u);

  // A listed name the peer will not serve: closed without data.
  ScriptedShare refuser("gone.txt\r\n", "");
  w->findChild<QLineEdit*>()->setText(QStringLiteral("127.0.0.1:%1").arg(refuser.server.serverPort()));
  w->ListButton().click();
  ASSERT_TRUE(WaitFor([&] { return w->Names().count() == 1 && w->Names().item(0)->text() == "gone.txt" &&
                                   w->DownloadButton().isEnabled(); }));
  w->Names().setCurrentRow(0);
  w->DownloadButton().click();
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "Download Failed: the file was refused"; }));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir_.File("Downloads/gone.txt"))));
}

TEST_F(PeerRunningTest, ThreeClientsDrawTogetherOnOneBoard) {
  StartBoth();
  ASSERT_NE(other_, nullptr);
  server_->accounts().Add("third", "pw");
  SecondUser third(*server_, dir_.path(), "third");
  ASSERT_TRUE(WaitFor([&] { return third.InRoom(); }));
  // The other user hosts; it grants the client by question and the third
  // user, a friend, at once.
  other_->hub.settings().autoAllowFriendsAccess = true;
  other_->hub.lists().localFriends.Add("third");
  ASSERT_TRUE(OtherPeer().SetDrawingOn(true));
  std::vector<std::string> third_saw;
  DrawClient& third_client = third.root->peer().drawClient();
  QObject::connect(&third_client, &DrawClient::stroke, &third_client,
                   [&](const std::string& name, int x1, int y1, int x2, int y2, const std::string& colour) {
                     third_saw.push_back(name + " " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                                         std::to_string(x2) + " " + std::to_string(y2) + " " + colour);
                   });
  bool third_window = false;
  QObject::connect(&third.root->peer(), &PeerSubsystem::drawingWindowWanted, &third_client,
                   [&] { third_window = true; });
  third.root->peer().JoinDrawing("other");
  ASSERT_TRUE(WaitFor([&] { return third_window; }));
  third.root->peer().AttemptDrawingConnection();

  // The client joins from the user menu and draws in its window.
  form().UserListPanel->RunActionFor(UserMenuAction::kPictionary, {"other"});
  PictionaryWindow* w = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    w = qobject_cast<PictionaryWindow*>(form().SecondaryWindow("TForm39"));
    return w && w->isVisible();
  }));
  w->ConnectButton().click();
  ASSERT_TRUE(WaitFor([&] { return root().peer().drawClient().connected() && third_client.connected(); }));
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "LOGIN_OK"; }));
  // A drag that leaves the board is clamped, not refused.
  emit w->Board().pressed(QPoint(10, 10));
  emit w->Board().moved(QPoint(700, 20));
  ASSERT_TRUE(WaitFor([&] { return !third_saw.empty(); }));
  emit w->Board().released(QPoint(700, 20));
  EXPECT_EQ(third_saw.front(), "demo 500 20 10 10 black");
  // The third user draws in red; the client's board shows it.
  third_client.SetColour("red");
  third_client.SendStroke(100, 100, 200, 100);
  ASSERT_TRUE(WaitFor([&] { return w->Drawer() == "third"; }));
  EXPECT_EQ(w->Board().image().pixelColor(150, 100), QColor(255, 0, 0));
  EXPECT_TRUE(root().peer().drawClient().connected());
}

}  // namespace
}  // namespace zorbit::testing
