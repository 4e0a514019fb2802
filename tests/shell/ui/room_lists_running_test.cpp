// Room lists in the running client: the client as `zorbit` runs it browses
// the bundled server's directory, enters a room from it, finds it in
// "Recent Rooms", creates a custom room, keeps its lists when the directory
// answers badly, and two clients invite each other (accepted with F11,
// left unanswered, deflected once each).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "presence/ui/room_list_windows.h"
#include "running_client.h"

namespace zorbit::testing {
namespace {

constexpr const char* kHangouts = "|_ 1600000002:Hangouts";

class RoomListsRunningTest : public RunningClientTest {
 protected:
  void Start() {
    StartLoggedIn();
    if (HasFatalFailure()) return;
    QObject::connect(&Lists(), &RoomListsSubsystem::statusText, &Lists(),
                     [this](const std::string& text, StatusTone) { statuses_.push_back(text); });
  }
  RoomListsSubsystem& Lists() { return root().roomLists(); }
  RoomListsWindow* ListsWindow() { return qobject_cast<RoomListsWindow*>(form().SecondaryWindow("TForm8")); }
  RecentRoomsWindow* RecentWindow() { return qobject_cast<RecentRoomsWindow*>(form().SecondaryWindow("TForm7")); }
  CreateRoomDialog* CreateDialog() { return qobject_cast<CreateRoomDialog*>(form().SecondaryWindow("TForm21")); }
  static std::vector<std::string> Rows(const QListWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text().toStdString());
    return out;
  }
  bool Status(const std::string& text) const {
    return std::find(statuses_.begin(), statuses_.end(), text) != statuses_.end();
  }
  std::string OwnRoom() { return root().room().session().OwnRoom(); }
  static QComboBox& HostBox(RoomListsWindow& w) { return *w.findChild<QComboBox*>(); }
  // Opens "Room Lists..." from the Yahoo menu and waits for the categories.
  RoomListsWindow* OpenDirectory() {
    EXPECT_TRUE(person().ChooseMenu(QStringLiteral("Yahoo/Room Lists...")));
    RoomListsWindow* w = ListsWindow();
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(WaitFor([&] { return w->Categories().count() == 4; })) << w->PanelText();
    return w;
  }

  std::vector<std::string> statuses_;
};

TEST_F(RoomListsRunningTest, BrowseEnterFindInRecentRoomsAndCreateARoom) {
  Start();
  RoomListsWindow* w = OpenDirectory();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PanelText(), "Disconnected!");
  EXPECT_EQ(w->Categories().item(1)->text().toStdString(), kHangouts);

  ASSERT_TRUE(Person::DoubleClickRow(w->Categories(), QString::fromLatin1(kHangouts)));
  EXPECT_EQ(Lists().categoryId(), "1600000002");
  ASSERT_TRUE(WaitFor([&] { return w->Rooms().count() == 5; }));
  EXPECT_EQ(w->Rooms().item(3)->text().toStdString(), "Private Rooms...");
  // The heading joins nothing; the first room is entered, and both room
  // windows close.
  ASSERT_TRUE(Person::DoubleClickRow(w->Rooms(), QStringLiteral("Private Rooms...")));
  EXPECT_TRUE(w->isVisible());
  const std::string before = root().room().session().state().CurrentRoom;
  ASSERT_TRUE(Person::DoubleClickRow(w->Rooms(), w->Rooms().item(0)->text()));
  EXPECT_EQ(w->PanelText(), "1600326591:Chat Central:1");
  EXPECT_FALSE(w->isVisible());
  ASSERT_TRUE(WaitFor([&] { return OwnRoom() == "Chat Central:1"; }));
  EXPECT_NE(before, "Chat Central:1");

  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Yahoo/Recent Rooms")));
  RecentRoomsWindow* recent = RecentWindow();
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->isVisible());
  ASSERT_GE(recent->List().count(), 2);
  EXPECT_EQ(Rows(recent->List())[0], "Chat Central:1");
  EXPECT_EQ(Rows(recent->List())[1], kRunningRoom);

  // "Make Room": the second category, the own id's room.
  ASSERT_TRUE(Person::Click(*recent, QStringLiteral("Make Room")));
  CreateRoomDialog* dialog = CreateDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  const CreateRoomDialog::Values v = dialog->GetValues();
  EXPECT_EQ(v.category, "1600000002");
  EXPECT_EQ(v.id, "demo");
  EXPECT_EQ(v.name, "demo's Room");
  EXPECT_EQ(v.welcome, "Welcome to my room");
  ASSERT_TRUE(Person::Click(*dialog, QStringLiteral("Create Room")));
  EXPECT_FALSE(dialog->isVisible());
  // "Entered Chat Room.." waits for the room-entered reply.
  EXPECT_FALSE(Status("Entered Chat Room.."));
  ASSERT_TRUE(WaitFor([&] { return OwnRoom() == "demo's Room:1"; }));
  EXPECT_TRUE(Status("Entered Chat Room.."));
  EXPECT_EQ(Rows(recent->List())[0], "demo's Room");

  // Delete the first, keep the rest; the list is written at shutdown even
  // though its window is still open.
  QTest::mouseClick(recent->List().viewport(), Qt::LeftButton, {},
                    recent->List().visualItemRect(recent->List().item(0)).center());
  QTest::keyClick(&recent->List(), Qt::Key_Delete);
  EXPECT_EQ(Rows(recent->List())[0], "Chat Central:1");
  form().close();
  std::ifstream file(dir_.File("set4.dat"), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str().rfind("Chat Central:1\r\nZorbit Lounge:1\r\n", 0), 0u) << text.str();
}

// "Recent Rooms"' buttons, one row each, clicked by the person.
TEST_F(RoomListsRunningTest, RecentRoomsButtonsDoTheirWork) {
  Start();
  person().Type(QStringLiteral("/join Chat Central:1"));
  ASSERT_TRUE(WaitFor([&] { return OwnRoom() == "Chat Central:1"; }));
  ASSERT_TRUE(person().ChooseMenu(QStringLiteral("Yahoo/Recent Rooms")));
  RecentRoomsWindow* recent = RecentWindow();
  ASSERT_NE(recent, nullptr);
  ASSERT_TRUE(WaitFor([&] { return recent->List().count() >= 2; }));
  const struct {
    const char* button;
    std::function<void()> before;
    std::function<bool()> done;
  } rows[] = {
      {"Join Room", [&] { Person::TypeInto(*recent->findChild<QLineEdit*>(), QString::fromLatin1(kRunningRoom)); },
       [&] { return OwnRoom() == kRunningRoom; }},
      {"Get the List Of Yahoo Rooms", nullptr, [&] { return ListsWindow() && ListsWindow()->isVisible(); }},
      {"Delete Room",
       [&] {
         QTest::mouseClick(recent->List().viewport(), Qt::LeftButton, {},
                           recent->List().visualItemRect(recent->List().item(0)).center());
       },
       [&] { return Rows(recent->List()).front() != kRunningRoom; }},
      {"Clear room List", nullptr, [&] { return recent->List().count() == 0; }},
      {"Close", nullptr, [&] { return !recent->isVisible() && ReadFile(dir_.File("set4.dat")).empty(); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    if (row.before) row.before();
    ASSERT_TRUE(Person::Click(*recent, QString::fromLatin1(row.button)));
    EXPECT_TRUE(WaitFor(row.done));
  }
}

TEST_F(RoomListsRunningTest, BadDirectoryAnswersKeepTheLists) {
  Start();
  RoomListsWindow* w = OpenDirectory();
  ASSERT_NE(w, nullptr);
  // A directory host that answers an error page, then one that answers 200
  // with no directory in it, then one that never ends its head.
  QTcpServer hostile;
  ASSERT_TRUE(hostile.listen(QHostAddress::LocalHost));
  std::string answer;
  QObject::connect(&hostile, &QTcpServer::newConnection, &hostile, [&] {
    QTcpSocket* s = hostile.nextPendingConnection();
    QObject::connect(s, &QTcpSocket::readyRead, s, [s, &answer] {
      s->readAll();
      s->write(answer.data(), static_cast<qint64>(answer.size()));
      s->disconnectFromHost();
    });
  });
  const std::string host = "127.0.0.1:" + std::to_string(hostile.serverPort());
  const char* answers[] = {
      "HTTP/1.0 500 Oops\r\nContent-Length: 11\r\n\r\n1\t1\tBroken\n",
      "HTTP/1.0 200 OK\r\n\r\n<html><body>Maintenance</body></html>",
      "HTTP/1.0 200 OK\r\nX: 1\nY: 2\n",
  };
  for (const char* a : answers) {
    answer = a;
    Person::TypeInto(HostBox(*w), QString::fromStdString(host));
    ASSERT_TRUE(Person::Click(*w, QStringLiteral("Refresh")));
    EXPECT_FALSE(w->RefreshButton().isEnabled());
    ASSERT_TRUE(WaitFor([&] { return w->RefreshButton().isEnabled(); })) << a;
    EXPECT_EQ(w->PanelText(), "No Room List Received, Lists Unchanged") << a;
    EXPECT_EQ(Rows(w->Categories())[1], kHangouts);
  }
  // The hosts tried are kept for the host box, a new one at its top.
  EXPECT_TRUE(hub().lists().serverRooms.Contains(host));
  EXPECT_EQ(w->HostBox().itemText(0).toStdString(), host);
  // Nobody listening: the lists stay and the panel says so.
  const quint16 closed = hostile.serverPort();
  hostile.close();
  Person::TypeInto(HostBox(*w), QStringLiteral("127.0.0.1:%1").arg(closed));
  ASSERT_TRUE(Person::Click(*w, QStringLiteral("Refresh")));
  ASSERT_TRUE(WaitFor([&] { return w->RefreshButton().isEnabled(); }));
  EXPECT_EQ(w->PanelText(), "Unable To Connect To 127.0.0.1");
  EXPECT_EQ(w->Categories().count(), 4);
  // Double clicks on an empty room list join nothing, nor do rows that are
  // not there.
  EXPECT_EQ(w->Rooms().count(), 0);
  QTest::mouseDClick(w->Rooms().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  Lists().RoomChosen(-1);
  Lists().CategoryChosen(99, host);
  EXPECT_EQ(OwnRoom(), kRunningRoom);
}

TEST_F(RoomListsRunningTest, TwoClientsInviteEachOtherAcceptWithF11AndDeflectOnce) {
  Start();
  SecondUser& other = JoinSecondUser();
  RoomListsSubsystem& others = other.root->roomLists();
  std::vector<std::string> other_statuses;
  QObject::connect(&others, &RoomListsSubsystem::statusText, &others,
                   [&](const std::string& text, StatusTone) { other_statuses.push_back(text); });
  person().Type(QStringLiteral("/join Chat Central:1"));
  ASSERT_TRUE(WaitFor([&] { return OwnRoom() == "Chat Central:1"; }));

  // Invited to the other's room; F11 takes the client there, once.
  others.SendInvite("demo");
  const std::string invited = "Invited to join Zorbit Lounge:1 By other Description:  To Join Press F11";
  ASSERT_TRUE(WaitFor([&] { return Status(invited); }));
  EXPECT_EQ(form().StatusText(), invited);
  EXPECT_EQ(Lists().inviteRoom(), kRunningRoom);
  person().Press(Qt::Key_F11);
  EXPECT_TRUE(Lists().inviteRoom().empty());
  ASSERT_TRUE(WaitFor([&] { return OwnRoom() == kRunningRoom; }));
  const auto recent = hub().lists().recentRooms;
  person().Press(Qt::Key_F11);  // nothing pending: nothing joined
  EXPECT_EQ(hub().lists().recentRooms, recent);

  // "/invite": the other client is invited to this room, and may leave it
  // unanswered.
  person().Type(QStringLiteral("/invite other"));
  EXPECT_TRUE(WaitFor([&] { return Shown().find("You have invited other To chat with you..") != std::string::npos; }));
  ASSERT_TRUE(WaitFor([&] { return others.inviteRoom() == kRunningRoom; }));

  // Both deflect: each answers the other once, then it stops. The other's
  // room line after its deflection arrives behind its last invitation.
  hub().settings().deflectInvite = true;
  other.hub.settings().deflectInvite = true;
  others.SendInvite("demo");
  const std::string mine = "Room Invite Deflected, User other Invited to: " + std::string(kRunningRoom) + " Instead!";
  const std::string theirs = "Room Invite Deflected, User demo Invited to: " + std::string(kRunningRoom) + " Instead!";
  ASSERT_TRUE(WaitFor([&] { return std::count(other_statuses.begin(), other_statuses.end(), theirs) == 1; }));
  other.Say("after the invitations");
  ASSERT_TRUE(WaitFor([&] { return Shown().find("after the invitations") != std::string::npos; }));
  EXPECT_EQ(std::count(statuses_.begin(), statuses_.end(), mine), 1);
  EXPECT_EQ(std::count(other_statuses.begin(), other_statuses.end(), theirs), 1);
  // Deflected invitations are never pending.
  EXPECT_TRUE(Lists().inviteRoom().empty());
}

}  // namespace
}  // namespace zorbit::testing
