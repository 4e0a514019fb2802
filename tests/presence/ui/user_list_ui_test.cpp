// The user list widgets: sorted model, owner-drawn colours and marks, the
// right-click rule, the pop-up menu, the header, and the UserStats and
// User Logger windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "../room/room_recorder.h"
#include "presence/ui/user_list_panel.h"
#include "presence/ui/user_logger_window.h"
#include "presence/ui/user_stats_window.h"
#include "support/temp_dir.h"

namespace zorbit::testing {
namespace {

// Lists the model's names in row order.
std::vector<std::string> Rows(const UserListModel& m) {
  std::vector<std::string> out;
  for (int i = 0; i < m.size(); ++i) out.push_back(m.NameAt(i));
  return out;
}

// Adding is case-blind: "ALPHA" after "Alpha" is dropped and the first spelling kept. Sorting also
// ignores case, so "Echo" follows "delta". RowOf and Remove match any case, and Remove returns
// false for a name that is not there.
TEST(UserListModel, KeepsNamesSortedIgnoringCaseWithoutDuplicates) {
  UserListModel m;
  for (const char* n : {"delta", "Alpha", "charlie", "bravo", "ALPHA", "Echo"}) m.Add(n);
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta", "Echo"}));
  EXPECT_EQ(m.RowOf("CHARLIE"), 2);
  EXPECT_TRUE(m.Remove("BRAVO"));
  EXPECT_FALSE(m.Remove("nobody"));
  EXPECT_EQ(Rows(m), (std::vector<std::string>{"Alpha", "charlie", "delta", "Echo"}));
  EXPECT_EQ(m.data(m.index(0), Qt::DisplayRole).toString(), QStringLiteral("Alpha"));
  m.Clear();
  EXPECT_EQ(m.rowCount(), 0);
}

// Paints one item of a one-name list and returns the image.
QImage PaintItem(const UserListItemInfo& info, bool selected = false) {
  // The info source returns the given info for any name, so this single row is drawn with it.
  UserListModel model;
  model.Add("someone");
  model.SetInfoSource([&](const std::string&) { return info; });
  UserListDelegate d;
  QImage img(160, 16, QImage::Format_ARGB32);
  // The gray fill shows which pixels the delegate painted over.
  img.fill(Qt::gray);
  QPainter p(&img);
  QStyleOptionViewItem opt;
  opt.rect = QRect(0, 0, 160, 16);
  opt.font = QApplication::font();
  opt.fontMetrics = QFontMetrics(opt.font);
  opt.palette = QApplication::palette();
  if (selected) opt.state |= QStyle::State_Selected;
  d.paint(&p, opt, model.index(0));
  p.end();
  return img;
}

// Scans every row from column from_x to the right edge, so marks drawn left of from_x are not
// counted.
bool HasColour(const QImage& img, QColor c, int from_x) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = from_x; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) return true;
  return false;
}

TEST(UserListDelegate, DrawsNameInGenderColourWithMarks) {
  // GenderColour maps each class to its name colour. CamM and CamU share dark red, and an unknown
  // or empty class gives black.
  const std::pair<const char*, QColor> cases[] = {
      {"Female", QColor(0xFF, 0x00, 0xFF)}, {"Male", QColor(0x00, 0x00, 0xFF)},
      {"CamF", QColor(0xFF, 0x00, 0x00)},   {"CamM", QColor(0x80, 0x00, 0x00)},
      {"CamU", QColor(0x80, 0x00, 0x00)},   {"Unknown", QColor(0, 0, 0)},
      {"", QColor(0, 0, 0)}};
  for (const auto& [cls, colour] : cases) {
    EXPECT_EQ(GenderColour(cls), colour) << cls;
    UserListItemInfo info;
    info.genderClass = cls;
    const QImage img = PaintItem(info);
    // Starting at x 24 skips the mark area, so only the name's pixels are checked.
    EXPECT_TRUE(HasColour(img, colour, 24)) << cls;     // the name
    // The delegate paints the row background white over the gray fill.
    EXPECT_EQ(img.pixelColor(150, 0), QColor(Qt::white));  // the list background
  }
  UserListItemInfo plain, buddy, voice;
  buddy.buddy = true;
  voice.inVoice = true;
  // Buddy and voice marks change the first 20 pixels, while a plain item does not.
  EXPECT_NE(PaintItem(plain).copy(0, 0, 20, 16), PaintItem(buddy).copy(0, 0, 20, 16));
  EXPECT_NE(PaintItem(plain).copy(0, 0, 20, 16), PaintItem(voice).copy(0, 0, 20, 16));
}

class PanelTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    // The panel reads user records from the session. It is given a size so rows get visible rects
    // for Press.
    panel.AttachSession(session.get());
    panel.resize(200, 400);
  }
  // Forwards the session's list calls to the panel, as the main window does.
  void Mirror() {
    // Clears first so that repeated Mirror calls do not add names twice.
    panel.Clear();
    for (const auto& n : view.main()) panel.Add(UserListId::kMain, n);
    for (const auto& n : view.ignored()) panel.Add(UserListId::kIgnored, n);
    panel.SetHeader(view.header);
  }
  // Sends a press at the row's centre to the viewport, which is where item views get their mouse
  // events.
  void Press(UserListBox& list, int row, Qt::MouseButton button) {
    const QRect r = list.visualRect(list.model().index(row));
    QMouseEvent e(QEvent::MouseButtonPress, r.center(), list.viewport()->mapToGlobal(r.center()),
                  button, button, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &e);
  }
  UserListPanel panel;
};

// "troll" is on the ignore list, so it goes to ListBox2 only, while the header still counts all
// three names in the room.
TEST_F(PanelTest, ShowsSessionListsHeaderAndRecords) {
  lists.ignored.Add("troll");
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"zoe", "Amy", "troll"}, "66576"));
  Mirror();
  EXPECT_EQ(Rows(panel.ListBox1().model()), (std::vector<std::string>{"Amy", "zoe"}));
  EXPECT_EQ(Rows(panel.ListBox2().model()), std::vector<std::string>{"troll"});
  EXPECT_EQ(panel.MenuButton().text(), QStringLiteral("Users In Room: 3"));
  EXPECT_EQ(panel.ListBox1().model().Info(0).genderClass, "CamF");
  EXPECT_EQ(panel.ListBox1().selectionMode(), QAbstractItemView::ExtendedSelection);
}

// A right click replaces the selection with the clicked row while at most one row is selected.
// With two rows selected it leaves the selection alone.
TEST_F(PanelTest, RightClickSelectsItemOnlyWhileAtMostOneIsSelected) {
  for (const char* n : {"a", "b", "c", "d"}) panel.Add(UserListId::kMain, n);
  panel.show();
  UserListBox& l = panel.ListBox1();
  Press(l, 2, Qt::RightButton);
  EXPECT_EQ(l.SelectedNames(), std::vector<std::string>{"c"});
  Press(l, 0, Qt::RightButton);
  EXPECT_EQ(l.SelectedNames(), std::vector<std::string>{"a"});
  l.selectionModel()->select(l.model().index(3), QItemSelectionModel::Select);
  Press(l, 1, Qt::RightButton);  // two selected: the selection stays
  EXPECT_EQ(l.SelectedNames().size(), 2u);
}

// The first action names the selected user. "Clone Users Fade" stays disabled until the user's
// record has a fade tag. Follow User sets FollowOn and FollowedUser, and Add As Buddy is emitted
// as userMenuAction with the selected names.
TEST_F(PanelTest, PopupMenuItemsAndFollowActions) {
  session->HandleYmsgRoom(YmsgEntered("Chat:1", {"kim", "lee"}));
  Mirror();
  UserListBox& l = panel.ListBox1();
  l.selectionModel()->select(l.model().index(l.model().RowOf("kim")),
                             QItemSelectionModel::ClearAndSelect);
  ASSERT_TRUE(panel.PreparePopup());
  const QList<QAction*> acts = panel.PopupMenu().actions();
  ASSERT_GE(acts.size(), 3);
  EXPECT_EQ(acts.front()->text(), QStringLiteral("Action for user kim"));
  EXPECT_EQ(acts.back()->text(), QStringLiteral("Clone Users Fade"));
  EXPECT_FALSE(acts.back()->isEnabled());
  for (QAction* a : acts) {
    if (a->text() == QStringLiteral("Follow User")) {
      EXPECT_TRUE(a->isEnabled());
    }
    if (a->text() == QStringLiteral("Add As Buddy")) {
      EXPECT_TRUE(a->isEnabled());
    }
  }
  session->users().Record("kim").fadeTag = "<fade #1,#2>";
  ASSERT_TRUE(panel.PreparePopup());
  EXPECT_TRUE(panel.PopupMenu().actions().back()->isEnabled());

  panel.RunAction(UserMenuAction::kFollowUser);
  EXPECT_TRUE(state().FollowOn);
  EXPECT_EQ(state().FollowedUser, "kim");
  QList<QByteArray> got;
  QObject::connect(&panel, &UserListPanel::userMenuAction,
                   [&](UserMenuAction, const QList<QByteArray>& names) { got = names; });
  panel.RunAction(UserMenuAction::kAddBuddy);
  EXPECT_EQ(got, QList<QByteArray>{QByteArray("kim")});
}

TEST(UserStatsWindow, RowsFromRecords) {
  UserStatsWindow w;
  TUserData2 u;
  u.name = "Kim";
  u.nick = "K";
  u.postCount = 4;
  u.attributes = "1104";
  u.localTime = 1.0;  // 1899: not shown
  // Rows are keyed by name without regard to case: a second SetRow refreshes the same row, and
  // Cell("kim") and RemoveRow("KIM") find "Kim". Column 3 is the post count, column 7 the gender
  // from the attributes, and column 8 the local time, left empty for day 1.0.
  w.SetRow(u);
  u.postCount = 5;
  w.SetRow(u);  // refresh, same row
  EXPECT_EQ(w.RowCount(), 1);
  EXPECT_EQ(w.Cell("kim", 3), "5");
  EXPECT_EQ(w.Cell("kim", 7), "Female");
  EXPECT_EQ(w.Cell("kim", 8), "");
  w.RemoveRow("KIM");
  EXPECT_EQ(w.RowCount(), 0);
  // 45000 is 2023-03-15.
  EXPECT_EQ(LocalTimeCell(45000.5, 2024), "2023-03-15 12:00:00");
  // The second argument decides whether the date is shown: the 2023 date shows with 2024 but not
  // with 2025. A value as large as 1e300 gives an empty cell. Half a day gives 12:00:00.
  EXPECT_EQ(LocalTimeCell(45000.5, 2025), "");
  EXPECT_EQ(LocalTimeCell(1e300, 2024), "");
}

TEST(UserLoggerWindow, CollectsAndSavesLines) {
  TempDir dir;
  UserLoggerWindow w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("User Logger..."));
  w.AddLine("kim: hello");
  w.AddLine("kim: bye");
  // Saved lines are joined by CR LF with no break after the last, and Clear leaves the text empty.
  EXPECT_TRUE(w.SaveTo(QString::fromStdString(dir.path() + "log.txt")));
  EXPECT_EQ(ReadFile(dir.path() + "log.txt"), "kim: hello\r\nkim: bye");
  w.Clear();
  EXPECT_EQ(w.Text(), "");
}

}  // namespace
}  // namespace zorbit::testing
