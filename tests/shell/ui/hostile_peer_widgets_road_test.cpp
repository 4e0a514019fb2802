// Peers with names and texts that look like markup, in the running client:
// the permission questions of the file share and the drawing game, the
// "FileTransfer Status For:" status, the "Pictionary" window's status and
// "Who's Drawing" fields, the user list's tool tip and the "Who Said Your
// Name?" box show the literal characters, never a heading, a picture or a
// link.
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include "devserver/roles/rough_roles.h"
#include "filters/ui/name_alert_window.h"
#include "filters/ui/text_list_view.h"
#include "peer/ui/file_transfer_window.h"
#include "peer/ui/pictionary_window.h"
#include "presence/ui/user_list_model.h"
#include "running_client.h"

namespace zorbit::testing {
namespace {

// A label of `window` showing `text`, plain; nullptr when none does.
QLabel* PlainLabelShowing(QWidget& window, const QString& text) {
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->text() == text && label->textFormat() == Qt::PlainText) return label;
  return nullptr;
}

class HostilePeerWidgetsRoadTest : public RunningClientTest {
 protected:
  // A second user called `id` in the room, sharing its own folders and
  // answering every permission question with yes.
  SecondUser& JoinHostile(const std::string& id) {
    server_->accounts().Add(id, "pw");
    hostile_ = std::make_unique<SecondUser>(*server_, dir_.path(), id);
    EXPECT_TRUE(WaitFor([&] { return hostile_->InRoom() && form().ListBox1->model().Contains(id); }));
    root().peer().SetPorts(0, 0);
    Peer().SetPorts(0, 0);
    Peer().SetFolders(dir_.File("hostile/Shared"), dir_.File("hostile/Downloads"));
    QObject::connect(&Peer(), &PeerSubsystem::permissionAsked, &Peer(),
                     [this](int service, const std::string& sender, const std::string&) {
                       Peer().access().Answer(static_cast<PeerService>(service), sender, true);
                     });
    return *hostile_;
  }
  PeerSubsystem& Peer() { return hostile_->root->peer(); }

  // The client's permission question showing `asked`; the person reads it
  // and clicks "Yes".
  ::testing::AssertionResult AnswerYes(const QString& asked) {
    QMessageBox* box = nullptr;
    WaitFor([&] {
      for (QMessageBox* b : form().findChildren<QMessageBox*>(QStringLiteral("PeerPermission")))
        if (b->isVisible() && b->text() == asked) box = b;
      return box != nullptr;
    });
    if (!box) return ::testing::AssertionFailure() << "no question " << asked.toStdString();
    if (box->textFormat() != Qt::PlainText) return ::testing::AssertionFailure() << "the question reads markup";
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
    return ::testing::AssertionSuccess();
  }

  void TearDown() override {
    hostile_.reset();
    RunningClientTest::TearDown();
  }

  std::unique_ptr<SecondUser> hostile_;
};

TEST_F(HostilePeerWidgetsRoadTest, TheFileShareShowsAPeersNameAndFileNamesLiterally) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  const std::string id = "<a href=\"http://e\">link</a>";
  const QString qid = QString::fromStdString(id);
  JoinHostile(id);
  ASSERT_FALSE(HasFatalFailure());

  // The user list's tool tip shows the name as it is.
  UserListModel& users = form().ListBox1->model();
  QTextDocument tip;
  tip.setHtml(users.data(users.index(users.RowOf(id)), Qt::ToolTipRole).toString());
  EXPECT_EQ(tip.toPlainText(), qid);

  // The peer asks for the person's files: the question names it literally.
  QDir().mkpath(QString::fromStdString(dir_.File("Shared")));
  WriteFile(dir_.File("Shared/mine.txt"), "mine");
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("FileShare/Enable FileShare")));
  ASSERT_TRUE(root().peer().fileShareOn());
  bool granted = false;
  QObject listening;  // ends the test's connections with the test
  QObject::connect(&Peer(), &PeerSubsystem::transferButtons, &listening,
                   [&](bool, bool list, bool, bool) { granted = granted || list; });
  Peer().OpenTransfer("demo");
  Peer().RequestShareAccess();
  ASSERT_TRUE(AnswerYes(QStringLiteral("Do you give permission to ") + qid + QStringLiteral(" To access your files?")));
  EXPECT_TRUE(WaitFor([&] { return granted; }));

  // The person asks back and downloads files whose names look like markup;
  // the status names each literally while it downloads.
  const std::string names[] = {"<img src=\"x\">", "<h1>big<h1>.txt"};
  QDir().mkpath(QString::fromStdString(dir_.File("hostile/Shared")));
  for (const std::string& n : names) WriteFile(dir_.File("hostile/Shared/" + n), "peer file " + n);
  ASSERT_TRUE(Peer().SetFileShareOn(true));
  ASSERT_TRUE(person().ChooseFromUserList(qid, QStringLiteral("FileTransfer")));
  auto* w = qobject_cast<FileTransferWindow*>(form().SecondaryWindow("TForm52"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("FileTransfer Status For: ") + qid);
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Request Permission/IP")));
  ASSERT_TRUE(WaitFor([&] { return w->ListButton().isEnabled(); }));
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Get Users FileShare List")));
  ASSERT_TRUE(WaitFor([&] { return w->Names().count() == 2 && w->DownloadButton().isEnabled(); }));
  // Each status the window shows, as the label shows it at that moment.
  std::vector<QString> shown;
  QObject listening_to_statuses;
  QObject::connect(&root().peer(), &PeerSubsystem::transferStatus, &listening_to_statuses,
                   [&](const std::string& text) {
                     QLabel* label = PlainLabelShowing(*w, QString::fromStdString(text));
                     shown.push_back(label ? label->text()
                                           : QStringLiteral("(not shown plain) ") + QString::fromStdString(text));
                   });
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    const QString qn = QString::fromStdString(n);
    const auto items = w->Names().findItems(qn, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(w->Names().viewport(), Qt::LeftButton, {}, w->Names().visualItemRect(items.front()).center());
    shown.clear();
    ASSERT_TRUE(WaitFor([&] { return w->DownloadButton().isEnabled(); }));
    ASSERT_TRUE(Person::Click(*w, QStringLiteral("Download Highlighted File")));
    ASSERT_TRUE(WaitFor([&] {
      return std::find(shown.begin(), shown.end(), QStringLiteral("File Succesfully Downloaded!")) != shown.end();
    }));
    EXPECT_NE(std::find(shown.begin(), shown.end(), QStringLiteral("Attempting to download ") + qn), shown.end())
        << (shown.empty() ? std::string("nothing shown") : shown.front().toStdString());
    EXPECT_EQ(ReadFile(dir_.File("Downloads/" + n)), "peer file " + n);
  }
}

TEST_F(HostilePeerWidgetsRoadTest, TheDrawingGameShowsAPlayersNameLiterally) {
  StartLoggedIn();
  ASSERT_FALSE(HasFatalFailure());
  const std::string id = "<h1>big</h1>";
  const QString qid = QString::fromStdString(id);
  JoinHostile(id);
  ASSERT_FALSE(HasFatalFailure());

  // The peer hosts the game; the person joins from the user menu.
  ASSERT_TRUE(Peer().SetDrawingOn(true));
  ASSERT_TRUE(person().ChooseFromUserList(qid, QStringLiteral("Join Pictionary Session")));
  PictionaryWindow* w = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    w = qobject_cast<PictionaryWindow*>(form().SecondaryWindow("TForm39"));
    return w && w->isVisible();
  }));
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Attempt Connection")));
  ASSERT_TRUE(WaitFor([&] { return w->Status() == "LOGIN_OK"; }));

  // The host draws under its own name: "Who's Drawing" and the status
  // (the last line the server sent) show it literally.
  DrawClient& host = Peer().drawClient();
  host.Connect("127.0.0.1", Peer().drawingPort(), id);
  ASSERT_TRUE(WaitFor([&] { return host.connected(); }));
  host.SendStroke(10, 20, 30, 40);
  ASSERT_TRUE(WaitFor([&] { return w->Drawer() == id; }));
  EXPECT_NE(PlainLabelShowing(*w, qid), nullptr);
  EXPECT_NE(PlainLabelShowing(*w, QStringLiteral("DRAWMSG ") + qid + QStringLiteral(" 10 20 30 40 black")), nullptr);

  // The peer asks for the person's own game: the question names it
  // literally.
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("FileShare/Enable Pictionary Server")));
  ASSERT_TRUE(root().peer().drawingOn());
  bool granted = false;
  QObject listening;
  QObject::connect(&Peer(), &PeerSubsystem::drawingWindowWanted, &listening, [&] { granted = true; });
  Peer().JoinDrawing("demo");
  ASSERT_TRUE(AnswerYes(QStringLiteral("Do you give permission to ") + qid +
                        QStringLiteral(" To access your your pictionary server?")));
  EXPECT_TRUE(WaitFor([&] { return granted; }));
}

TEST_F(HostilePeerWidgetsRoadTest, TheNameAlertShowsWhatWasSaidLiterally) {
  StartLoggedIn([](SettingsModel& s) {
    s.idPopupOn = true;
    s.idPopupPosts = 1;
  });
  ASSERT_FALSE(HasFatalFailure());
  const std::string sender = "<b>bold</b>";
  // The room's markup takes the angle brackets out of a line; entities
  // stay and would be read by a rich box.
  const std::string said = "demo <img src=\"x\"> &lt;h1&gt;big&amp;";
  ASSERT_EQ(server_->roles().InjectRoomLine(kRunningRoom, sender, said), 1);
  NameAlertWindow* alerts = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    alerts = qobject_cast<NameAlertWindow*>(form().SecondaryWindow("TForm25"));
    return alerts && alerts->isVisible() && alerts->List().Count() == 1;
  }));
  ASSERT_EQ(alerts->Entries().size(), 1u);
  const std::string expected = sender + ": " + alerts->Entries().front().plain;
  ASSERT_NE(expected.find("&lt;h1&gt;big&amp;"), std::string::npos) << expected;

  // The person double-clicks the entry and reads the box.
  TextListView& list = alerts->List();
  const QPoint row = list.visualRect(list.model()->index(0, 0)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
  QPointer<QMessageBox> box;
  ASSERT_TRUE(WaitFor([&] {
    box = alerts->findChild<QMessageBox*>(QStringLiteral("NameAlertMessage"));
    return box && box->isVisible();
  }));
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->text(), QString::fromStdString(expected));
  ASSERT_TRUE(Person::Click(*box, QStringLiteral("OK")));
  EXPECT_TRUE(WaitFor([&] { return !box || !box->isVisible(); }));
}

}  // namespace
}  // namespace zorbit::testing
