// The main window's tool bar as a person uses it: the "Cmds" box's items,
// each chosen with the mouse, go into the input box at the caret.
#include <QComboBox>
#include <QTextCursor>

#include "running_client.h"

namespace zorbit::testing {
namespace {

using ToolBarRoadTest = RunningClientTest;

TEST_F(ToolBarRoadTest, EveryCmdsItemGoesIntoTheInputBoxAtTheCaret) {
  StartLoggedIn();
  if (HasFatalFailure()) return;
  form().activateWindow();
  QComboBox& box = *form().CmdsBox;
  const char* const items[] = {
      "/acronym>", "/budlist", "/byebuds", "/calc", "/calc2", "/clear", "/clear", "/cls", "/cmd", "/dictadd",
      "/diskspace", "/event", "/exit", "/follow ", "/gender", "/google>", "/goto", "/headline>", "/igemoteoff",
      "/igemoteon", "/ignore ", "/ignorec", "/im ", "/info", "/ip", "/join", "/list clients", "/list females",
      "/list males", "/list unknowns", "/log", "/maxsecurity", "/news headlines", "/newyear", "/os", "/ping", "/pm ",
      "/profile ", "/random mp3 ", "/roomtime", "/runtime", "/save", "/think ", "/time", "/uk weather", "/uptime",
      "/weather>", "/whatismyip", "/winamp", "/wipe", "/xmas", ":"};
  ASSERT_EQ(box.count(), static_cast<int>(std::size(items)));
  for (int i = 0; i < box.count(); ++i) EXPECT_EQ(box.itemText(i).toStdString(), items[i]) << i;

  InputRichEdit& input = *form().Richedit2;
  for (const char* item : items) {
    SCOPED_TRACE(item);
    // The caret between "<" and ">": the item goes in there.
    input.setPlainText(QStringLiteral("<>"));
    QTextCursor caret(input.document());
    caret.setPosition(1);
    input.setTextCursor(caret);
    ASSERT_TRUE(Person::ChooseInBox(box, QString::fromLatin1(item)));
    EXPECT_EQ(input.toPlainText().toStdString(), std::string("<") + item + ">");
    EXPECT_TRUE(input.hasFocus());
  }
}

}  // namespace
}  // namespace zorbit::testing
