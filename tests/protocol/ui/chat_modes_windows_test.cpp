// The packet viewer window offscreen: lines arrive in order, the view keeps
// its last lines, a backlog larger than the view is cut with a note, and
// "Clear" drops what waits too.
#include "protocol/ui/chat_modes_windows.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "support/event_wait.h"

namespace zorbit {
namespace {

std::vector<std::string> Numbered(int from, int count) {
  std::vector<std::string> lines;
  for (int i = from; i < from + count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(PacketViewerWindow, LinesGoInInOrderAndTheViewKeepsItsLast) {
  PacketViewerWindow w;
  w.show();
  for (int batch = 0; batch < 30; ++batch) {
    w.AppendLines(Numbered(batch * 300, 300));
    ASSERT_TRUE(WaitFor([&] { return w.PendingLines() == 0; }));
  }
  const int blocks = w.view()->blockCount();
  EXPECT_LE(blocks, PacketViewerWindow::kMaxLines + PacketViewerWindow::kTrimChunk);
  EXPECT_GE(blocks, PacketViewerWindow::kMaxLines);
  const std::string text = w.Text();
  EXPECT_TRUE(text.ends_with("line 8999"));
  // Consecutive, newest last.
  const std::size_t at = text.find("line 8000\r\nline 8001\r\n");
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(text.find("line 0\r\n"), std::string::npos);
}

TEST(PacketViewerWindow, ABacklogBeyondTheViewIsCutWithANote) {
  PacketViewerWindow w;
  w.AppendLines(Numbered(0, PacketViewerWindow::kMaxLines + 700));
  EXPECT_EQ(w.PendingLines(), static_cast<std::size_t>(PacketViewerWindow::kMaxLines));
  ASSERT_TRUE(WaitFor([&] { return w.PendingLines() == 0; }));
  const std::string text = w.Text();
  EXPECT_TRUE(text.starts_with("(700 lines not shown: the viewer fell behind)\r\nline 700\r\n")) << text.substr(0, 80);
}

TEST(PacketViewerWindow, ClearDropsTheViewAndWhatWaits) {
  PacketViewerWindow w;
  w.AppendLines(Numbered(0, 3000));
  w.ClearButton()->click();
  EXPECT_EQ(w.PendingLines(), 0u);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w.Text().empty());
}

}  // namespace
}  // namespace zorbit
