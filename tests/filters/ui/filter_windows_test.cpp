// The filter windows: double-clicks, Enter, buttons and menu commands reach
// the signals with the right IDs and lines, code page 1252 bytes intact;
// the filter log keeps its 40 newest lines first.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "filters/ui/filter_log_window.h"
#include "filters/ui/ignore_list_window.h"
#include "filters/ui/ignore_merge_window.h"
#include "filters/ui/line_text_window.h"
#include "filters/ui/name_alert_window.h"
#include "filters/ui/never_ignore_window.h"
#include "filters/ui/text_list_view.h"

namespace zorbit::testing {
namespace {

using Strings = std::vector<std::string>;

// Collects the texts a one-string signal reports.
struct Recorder {
  // Holds the texts in the order the signal delivered them.
  Strings got;
  // The lambda captures this, so the Recorder must outlive every connection made with it. Each
  // Recorder here lives until the end of its test.
  auto Slot() {
    return [this](const std::string& s) { got.push_back(s); };
  }
};

// Clicks the centre of the row's visual rectangle, which only exists once the list has been shown
// and laid out; every test calls show() first.
void DoubleClickRow(TextListView& list, int row) {
  const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks 3 pixels above the bottom of the viewport. That spot is empty only while all rows fit
// above it, which the short kIds list ensures.
void DoubleClickEmptyArea(TextListView& list) {
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                     QPoint(5, list.viewport()->height() - 3));
}

// Selects the row and then sends Return to the list widget itself, not to its viewport.
void PressEnterOn(TextListView& list, int row) {
  list.SelectRow(row);
  QTest::keyClick(&list, Qt::Key_Return);
}

// A few short entries leave the bottom of a shown list empty to click on.
const Strings kIds = {"alice", "b\xe9" "b", "\x80uro"};

TEST(IgnoreListWindow, DoubleClickOrEnterAsksToUnignoreTheSelectedId) {
  IgnoreListWindow w;
  w.SetIds(kIds);
  w.show();
  Recorder r;
  QObject::connect(&w, &IgnoreListWindow::unignoreRequested, r.Slot());

  // The double click on empty space must emit nothing. The double click and the Enter that follow
  // each emit exactly one ID, with its bytes unchanged.
  DoubleClickEmptyArea(w.List());  // nothing selected yet
  EXPECT_TRUE(r.got.empty());
  DoubleClickRow(w.List(), 1);
  PressEnterOn(w.List(), 2);
  EXPECT_EQ(r.got, (Strings{"b\xe9" "b", "\x80uro"}));
}

TEST(NeverIgnoreWindow, AddSendsTheTrimmedTypedIdAndDeleteTheSelectedOne) {
  NeverIgnoreWindow w;
  w.SetIds(kIds);
  w.show();
  Recorder added, deleted;
  QObject::connect(&w, &NeverIgnoreWindow::addRequested, added.Slot());
  QObject::connect(&w, &NeverIgnoreWindow::deleteRequested, deleted.Slot());

  // Each pair is a typed text and the ID that Add should send. Spaces and tabs around the text are
  // trimmed, the euro sign arrives as a single byte, and blank or null text sends nothing.
  const std::pair<QString, std::optional<std::string>> typed[] = {
      {QStringLiteral("  d\u00e9nis \t"), "d\xe9nis"},
      {QStringLiteral("\u20ac"), "\x80"},
      {QStringLiteral("   "), std::nullopt},
      {QString(), std::nullopt},
  };
  for (const auto& [text, expected] : typed) {
    // Cleared before every click, so the check for one row sees only that row's signal.
    added.got.clear();
    w.Entry().setText(text);
    QTest::mouseClick(&w.AddButton(), Qt::LeftButton);
    EXPECT_EQ(added.got, expected ? Strings{*expected} : Strings{}) << text.toStdString();
  }
  added.got.clear();
  w.Entry().setText(QStringLiteral("carl"));
  // Return in the entry sends the same signal as the Add button.
  QTest::keyClick(&w.Entry(), Qt::Key_Return);
  EXPECT_EQ(added.got, Strings{"carl"});

  // With no row selected, Delete sends nothing; the single-element check below confirms this.
  QTest::mouseClick(&w.DeleteButton(), Qt::LeftButton);  // nothing selected
  w.List().SelectRow(1);
  QTest::mouseClick(&w.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(deleted.got, Strings{"b\xe9" "b"});
}

TEST(IgnoreMergeWindow, HoldsAHundredThousandIdsAndReportsTheButtons) {
  Strings ids;
  for (int i = 0; i < 100000; ++i) ids.push_back("user\xe9" + std::to_string(i));
  IgnoreMergeWindow w;
  w.SetTitle("Yahelite's Ignore List...");
  w.SetIds(ids);
  w.show();
  // Scrolling to the bottom and processing events makes the view lay out its last rows before the
  // model and the IDs are read back.
  w.List().scrollToBottom();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.Ids(), ids);
  EXPECT_EQ(w.List().model()->rowCount(), 100000);
  EXPECT_EQ(w.List().model()->index(99999, 0).data().toString(),
            QStringLiteral("user\u00e999999"));

  int merges = 0;
  QObject::connect(&w, &IgnoreMergeWindow::mergeRequested, [&] { ++merges; });
  QTest::mouseClick(&w.MergeButton(), Qt::LeftButton);
  EXPECT_EQ(merges, 1);
  // Close hides the window rather than leaving it visible.
  QTest::mouseClick(&w.CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
}

TEST(FilterLogWindow, KeepsTheFortyNewestLinesFirst) {
  FilterLogWindow w;
  for (int i = 0; i < 45; ++i) w.AddLine("line " + std::to_string(i));
  ASSERT_EQ(w.Lines().size(), 40u);
  EXPECT_EQ(w.Lines().front(), "line 44");
  EXPECT_EQ(w.Lines().back(), "line 5");

  std::deque<std::string> log;
  for (int i = 0; i < 50; ++i) log.push_back("old " + std::to_string(i));
  // SetLines keeps the first 40 entries of the deque in their given order. A later AddLine goes on
  // top and pushes out "old 39".
  w.SetLines(log);
  ASSERT_EQ(w.Lines().size(), 40u);
  EXPECT_EQ(w.Lines().front(), "old 0");
  EXPECT_EQ(w.Lines().back(), "old 39");
  w.AddLine("new");
  EXPECT_EQ(w.Lines().front(), "new");
  EXPECT_EQ(w.Lines().back(), "old 38");
}

TEST(FilterLogLineId, IsTheTrimmedTextBeforeTheFirstColon) {
  // The ID is the text before the first colon, trimmed of spaces. A line with no colon, or with
  // only spaces before it, gives an empty ID.
  const std::pair<const char*, const char*> cases[] = {
      {"b\xe9" "b: hi Blocked For Flooding 2", "b\xe9" "b"},
      {" spaced : x", "spaced"},
      {"a:b:c", "a"},
      {"Rogue Chat Packet (room) - bob: hi", "Rogue Chat Packet (room) - bob"},
      {"no colon here", ""},
      {"  : blank id", ""},
      {"", ""},
  };
  for (const auto& [line, id] : cases) EXPECT_EQ(FilterLogLineId(line), id) << line;
}

TEST(FilterLogWindow, MenuCommandsAndDoubleClickActOnTheSelectedLine) {
  FilterLogWindow w;
  w.AddLine("no colon");
  // Added last, so it sits at row 0, above "no colon".
  w.AddLine("m\xfcller: Spam Bot(?) Blocked For First Post URL for www.x");
  w.show();
  Recorder room, ignored;
  QObject::connect(&w, &FilterLogWindow::showToRoomRequested, room.Slot());
  QObject::connect(&w, &FilterLogWindow::ignoreRequested, ignored.Slot());

  // With no line selected, neither menu action emits anything.
  w.IgnoreUserAction().trigger();  // nothing selected
  w.ShowToRoomAction().trigger();
  EXPECT_TRUE(room.got.empty());
  EXPECT_TRUE(ignored.got.empty());

  w.List().SelectRow(0);
  w.IgnoreUserAction().trigger();
  w.ShowToRoomAction().trigger();
  w.List().SelectRow(1);
  w.IgnoreUserAction().trigger();  // no ":" names nobody
  EXPECT_EQ(ignored.got, Strings{"m\xfcller"});
  EXPECT_EQ(room.got, Strings{"m\xfcller: Spam Bot(?) Blocked For First Post URL for www.x"});

  // The line window does not exist until the first double click opens it.
  EXPECT_EQ(w.LineWindow(), nullptr);
  DoubleClickRow(w.List(), 0);
  ASSERT_NE(w.LineWindow(), nullptr);
  EXPECT_TRUE(w.LineWindow()->isVisible());
  EXPECT_EQ(w.LineWindow()->Text(), w.Lines()[0]);
}

TEST(NameAlertWindow, OpeningAnEntryShowsIdAndPlainTextAndClosingIsReported) {
  NameAlertWindow w;
  Recorder box, opened;
  // SetMessageBox takes a callable, so the recorder collects what the window would show in a
  // message box.
  w.SetMessageBox(box.Slot());
  QObject::connect(&w, &NameAlertWindow::entryOpened, opened.Slot());
  int closes = 0;
  QObject::connect(&w, &NameAlertWindow::closed, [&] { ++closes; });
  w.SetEntries({{"ann @ 01/02/2024 10:00:00", "ann", "hi zed"},
                {"j\xf6rg @ 01/02/2024 10:01:00", "j\xf6rg", "zed, caf\xe9?"}});
  w.show();

  // Each opened entry is reported as "ID: text", in the order opened, both to the message box and
  // through entryOpened.
  DoubleClickRow(w.List(), 1);
  PressEnterOn(w.List(), 0);
  const Strings expected = {"j\xf6rg: zed, caf\xe9?", "ann: hi zed"};
  EXPECT_EQ(box.got, expected);
  EXPECT_EQ(opened.got, expected);

  // Closing the window emits closed exactly once.
  w.close();
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace zorbit::testing
