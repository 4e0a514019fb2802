// The file share's downloads against a hostile share owner, in the client
// as `zorbit` runs it: the person opens "FileTransfer" on the owner from
// the user list, asks for access, lists and double-clicks a file; the owner
// grants by private message and serves from a scripted share that
// announces absurd sizes, drips bytes or resets the listing. The person
// sees each refusal or error in "FileTransfer Status For:"; a finished
// download named "keep.$$$" survives Exit while the client's own part
// files go.
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "peer/share_wire.h"
#include "peer/ui/file_transfer_window.h"
#include "running_client.h"

namespace zorbit::testing {
namespace {

// A scripted share owner: answers "LST" with `listing` (then closes, or
// resets after a moment when `reset_listing`), and a file request with
// `files[name]`; a file answer is followed by one byte of `drip` every
// 100 ms for as long as the client stays, or, with no drip, by a close.
struct ScriptedOwner {
  std::string listing;
  bool reset_listing = false;
  std::map<std::string, std::string> files;
  std::string drip;

  ScriptedOwner() {
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
      QTcpSocket* s = server.nextPendingConnection();
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
        const QByteArray request = s->readAll();
        if (s->property("answered").toBool()) return;
        s->setProperty("answered", true);
        if (request.startsWith("LST")) {
          s->write(listing.data(), static_cast<qint64>(listing.size()));
          if (!reset_listing) {
            s->disconnectFromHost();
            return;
          }
          s->flush();
          QTimer::singleShot(200, s, [s] {
            const linger hard{1, 0};
            ::setsockopt(static_cast<int>(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            s->abort();
          });
          return;
        }
        const QList<QByteArray> parts = request.split(kShareSep);
        const std::string name = parts.size() > 1 ? parts[1].toStdString() : std::string();
        const std::string answer = files.count(name) ? files[name] : std::string();
        s->write(answer.data(), static_cast<qint64>(answer.size()));
        if (drip.empty()) {
          s->disconnectFromHost();
          return;
        }
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [this, s] { s->write(drip.data(), 1); });
        timer->start(100);
      });
    });
  }
  QTcpServer server;
};

class HostileShareRoadTest : public RunningClientTest {
 protected:
  const std::string sep_ = std::string(1, kShareSep);
  const std::string end_ = std::string(1, kShareEnd);

  // The client in the room with "other", whose private messages are kept.
  void StartWithOwner() {
    StartLoggedIn();
    if (HasFatalFailure()) return;
    other_ = &JoinSecondUser();
    other_->RecordPms();
    QObject::connect(&root().peer(), &PeerSubsystem::transferStatus, &root().peer(),
                     [this](const std::string& s) { statuses_.push_back(s); });
  }

  // The person opens the transfer window on "other" and asks for access;
  // "other" grants the scripted share's address; the person asks for the
  // listing. Returns the window once the listing shows `names` entries and
  // "Download Highlighted File" is enabled (nullptr after a failure).
  FileTransferWindow* GrantedAndListed(const ScriptedOwner& owner, int names) {
    if (!person().ChooseFromUserList(QStringLiteral("other"), QStringLiteral("FileTransfer"))) return nullptr;
    auto* w = qobject_cast<FileTransferWindow*>(form().SecondaryWindow("TForm52"));
    if (!w || !Person::Click(*w, QStringLiteral("Request Permission/IP"))) return nullptr;
    if (!WaitFor([&] { return other_->GotPm("<FTR demo>"); })) return nullptr;
    other_->root->pms().SendPm("demo", "other",
                               "<FTR OK: 127.0.0.1:" + std::to_string(owner.server.serverPort()) + ">");
    if (!WaitFor([&] { return w->ListButton().isEnabled(); })) return nullptr;
    if (!Person::Click(*w, QStringLiteral("Get Users FileShare List"))) return nullptr;
    if (names > 0 && !WaitFor([&] { return w->Names().count() == names && w->DownloadButton().isEnabled(); }))
      return nullptr;
    return w;
  }

  std::string Downloaded(const std::string& name) { return root().peer().downloadsFolder() + "/" + name; }
  bool Exists(const std::string& name) { return QFile::exists(QString::fromStdString(Downloaded(name))); }
  bool Said(const std::string& status) {
    return std::find(statuses_.begin(), statuses_.end(), status) != statuses_.end();
  }

  SecondUser* other_ = nullptr;
  std::vector<std::string> statuses_;
};

// Sizes a peer cannot mean: one beyond any free space is refused with how
// much was asked and how much is free; a size field of 21 digits is a bad
// answer. Either way, while the owner keeps dripping, nothing is written.
TEST_F(HostileShareRoadTest, AbsurdSizesAreRefusedWithAClearStatus) {
  StartWithOwner();
  ASSERT_NE(other_, nullptr);
  ScriptedOwner owner;
  owner.listing = "huge.bin\r\nlong.bin\r\n";
  owner.files["huge.bin"] = "huge.bin" + sep_ + "4611686018427387904" + sep_ + end_ + "xxxx";
  owner.files["long.bin"] = "long.bin" + sep_ + std::string(21, '9') + sep_ + end_;
  owner.drip = "x";
  FileTransferWindow* w = GrantedAndListed(owner, 2);
  ASSERT_NE(w, nullptr);

  ASSERT_TRUE(Person::DoubleClickRow(w->Names(), QStringLiteral("huge.bin")));
  ASSERT_TRUE(WaitFor([&] { return w->Status().starts_with("Download Refused: "); })) << w->Status();
  EXPECT_TRUE(w->Status().starts_with("Download Refused: the file is 4611686018427387904 bytes, but Downloads has only "))
      << w->Status();
  EXPECT_FALSE(Exists("huge.bin"));
  EXPECT_FALSE(Exists("huge.bin.$$$"));
  EXPECT_TRUE(w->DownloadButton().isEnabled());
  EXPECT_FALSE(w->CancelButton().isEnabled());

  ASSERT_TRUE(Person::DoubleClickRow(w->Names(), QStringLiteral("long.bin")));
  EXPECT_TRUE(WaitFor([&] { return w->Status() == "Download Failed: the answer was not understood"; })) << w->Status();
  EXPECT_FALSE(Exists("long.bin"));
  EXPECT_FALSE(Exists("long.bin.$$$"));
}

// A listing the owner resets part way is an error, never "Finished".
TEST_F(HostileShareRoadTest, AResetListingShowsAnError) {
  StartWithOwner();
  ASSERT_NE(other_, nullptr);
  ScriptedOwner owner;
  owner.listing = "a.txt\r\nb.txt\r\nc.t";
  owner.reset_listing = true;
  FileTransferWindow* w = GrantedAndListed(owner, 0);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(WaitFor([&] { return w->Status().starts_with("Error Connecting To Remote Machine: "); })) << w->Status();
  EXPECT_NE(w->Status().find("reset"), std::string::npos) << w->Status();
  EXPECT_FALSE(Said("Finished Reading In FileShare Data!"));
  EXPECT_FALSE(w->DownloadButton().isEnabled());
}

// An owner that drips the body a byte at a time, each well within the idle
// time, is given up at the overall deadline (shortened here).
TEST_F(HostileShareRoadTest, ADrippingOwnerIsGivenUpAtTheDeadline) {
  StartWithOwner();
  ASSERT_NE(other_, nullptr);
  root().peer().SetDownloadLimits(20000, DownloadDeadline{60000, 1000, 1 << 30, 1500});
  ScriptedOwner owner;
  owner.listing = "drip.bin\r\n";
  owner.files["drip.bin"] = "drip.bin" + sep_ + "100000" + sep_ + end_ + "x";
  owner.drip = "x";
  FileTransferWindow* w = GrantedAndListed(owner, 1);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Person::DoubleClickRow(w->Names(), QStringLiteral("drip.bin")));
  EXPECT_TRUE(WaitFor([&] { return w->Status() == "Download Failed: the transfer took too long"; })) << w->Status();
  EXPECT_FALSE(Exists("drip.bin"));
}

// Exit removes the part files of this client's downloads only: a finished
// download named "keep.$$$" and a ".$$$" file someone else put there stay.
TEST_F(HostileShareRoadTest, ExitKeepsAFinishedDollarFileAndRemovesOurParts) {
  StartWithOwner();
  ASSERT_NE(other_, nullptr);
  ScriptedOwner owner;
  owner.listing = "keep.$$$\r\ncut.bin\r\n";
  owner.files["keep.$$$"] = "keep.$$$" + sep_ + "4" + sep_ + end_ + "kept";
  owner.files["cut.bin"] = "cut.bin" + sep_ + "1000" + sep_ + end_ + "0123456789";
  FileTransferWindow* w = GrantedAndListed(owner, 2);
  ASSERT_NE(w, nullptr);
  WriteFile(Downloaded("notes.$$$"), "not the client's");

  ASSERT_TRUE(Person::DoubleClickRow(w->Names(), QStringLiteral("keep.$$$")));
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "File Succesfully Downloaded!"; })) << w->Status();
  ASSERT_TRUE(Person::DoubleClickRow(w->Names(), QStringLiteral("cut.bin")));
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "Download Failed: the transfer was cut short"; })) << w->Status();
  ASSERT_TRUE(Exists("cut.bin.$$$"));
  const std::string keep = Downloaded("keep.$$$"), cut = Downloaded("cut.bin.$$$"), notes = Downloaded("notes.$$$");

  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Yahoo/Exit")));
  ASSERT_TRUE(WaitFor([&] { return !form().isVisible(); }));
  // The program ends when its main window has closed.
  person_.reset();
  app_.reset();
  EXPECT_EQ(ReadFile(keep), "kept");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(cut)));
  EXPECT_EQ(ReadFile(notes), "not the client's");
}

}  // namespace
}  // namespace zorbit::testing
