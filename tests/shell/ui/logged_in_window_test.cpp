// The whole client on the offscreen platform against the bundled server:
// with "AutoLogin" on, start-up logs in, the user list shows the room, and
// a line typed in the input box and sent with "Send" is echoed in the chat
// display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "chat_text/composer_ui/input_rich_edit.h"
#include "devserver/dev_server.h"
#include "platform/app_dir.h"
#include "shell/settings_io.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "support/temp_dir.h"

namespace zorbit {
namespace {

// Pumps the event loop in 20 ms slices until done() holds or the limit passes (15 s by default),
// then asks done() once more, so a condition that became true during the last slice still counts
// as success.
template <typename Done>
bool WaitFor(Done done, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TEST(LoggedInWindow, AutoLoginFillsTheUserListAndSendEchoesTheLine) {
  devserver::DevServer server;
  devserver::DevServerOptions options;
  // All three ports are set to 0, and the messenger port actually in use is read back from the
  // server after Start succeeds.
  options.messenger_port = 0;
  options.dhtml_port = 0;
  options.web_port = 0;
  ASSERT_TRUE(server.Start(options));
  server.accounts().Add("demo", "demo");

  testing::TempDir dir;
  SettingsModel saved;
  saved.userName = "demo";
  saved.password = "demo";
  saved.lastRoom = "Zorbit Lounge:1";
  saved.mode = ConnectionMode::kYmsg;
  saved.autoLogin = true;
  saved.autoCookie = false;
  saved.tipsDoNotShow = true;
  ASSERT_TRUE(SaveSettings(saved, dir.path()));
  const std::string port = std::to_string(server.messenger_port());
  // Appends a [Servers] section, with CRLF line ends, to the config.ini that SaveSettings just
  // wrote. Both messenger ports point at the dev server, so AutoLogin connects to it.
  testing::WriteFile(dir.File("config.ini"), testing::ReadFile(dir.File("config.ini")) +
                                                 "[Servers]\r\nMessengerPort1=" + port +
                                                 "\r\nMessengerPort2=" + port + "\r\n");
  // Points the client at the temporary directory. It is reset to an empty path only after the
  // inner scope has destroyed the ShellApp.
  SetAppDirForTesting(dir.path());
  {
    ShellApp app;
    app.Start();
    TForm1& form = *app.form();
    // On timeout, the chat display's text is printed, which shows how far the login got.
    ASSERT_TRUE(WaitFor([&] { return form.ListBox1->model().Contains("demo"); }))
        << form.Richedit1->toPlainText().toStdString();
    EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("Zorbit Lounge:1")));
    EXPECT_TRUE(app.in_room());

    ASSERT_NE(form.Richedit2, nullptr);
    form.Richedit2->setPlainText(QStringLiteral("hello from the main window"));
    QTest::mouseClick(form.SendButton, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
      return form.Richedit1->toPlainText().contains(QStringLiteral("hello from the main window"));
    }));
    // After a send the input box is left empty.
    EXPECT_TRUE(form.Richedit2->toPlainText().isEmpty());
    form.close();
  }
  SetAppDirForTesting("");
}

}  // namespace
}  // namespace zorbit
