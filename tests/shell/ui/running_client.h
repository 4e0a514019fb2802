#pragma once
// The client as `zorbit` runs it (ShellApp: the composition root and the
// real windows, offscreen), logged in by itself to the bundled server in a
// fresh program folder, plus a second user in the same room when a test
// needs one (the subsystems composed by the same root, without windows).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <memory>
#include <regex>
#include <string>

#include "../../chat_text/recording_display.h"
#include "devserver/dev_server.h"
#include "person.h"
#include "platform/app_dir.h"
#include "shell/root/client_root.h"
#include "shell/ui/shell_app.h"
#include "shell/ui/tform1.h"
#include "state/settings_hub.h"
#include "state/settings_io.h"
#include "support/event_wait.h"
#include "support/temp_dir.h"

namespace zorbit::testing {

inline constexpr const char* kRunningRoom = "Zorbit Lounge:1";

// Pictures embedded in a document (smileys, avatars).
inline int Pictures(const QTextDocument& doc) {
  int n = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isImageFormat()) n += static_cast<int>(it.fragment().length());
    }
  }
  return n;
}

// The [Servers] lines of the web look-ups, profiles, avatars, the buddy
// list's web edits and the room directory.
inline std::string WebServersConfig(devserver::DevServer& server) {
  std::string lines;
  for (const char* p : {"Search", "PublicAddress", "Weather", "Dictionary", "Acronym", "News", "Profile", "Picture",
                        "Visagio", "Cheeta", "Account", "BuddyWeb", "RoomList"}) {
    lines += std::string(p) + "Host=127.0.0.1\r\n" + p + "Port=" + std::to_string(server.web_port()) + "\r\n";
  }
  return lines;
}

// The [Servers] lines of config.ini that point every role at `server`.
inline std::string ServersConfig(devserver::DevServer& server) {
  const auto n = [](quint16 p) { return std::to_string(p); };
  return "[Servers]\r\nMessengerPort1=" + n(server.messenger_port()) + "\r\nMessengerPort2=" +
         n(server.messenger_port()) + "\r\nChatPort=" + n(server.dhtml_port()) + "\r\nWebLoginPort=" +
         n(server.web_port()) + "\r\nSmileyPort=" + n(server.web_port()) + "\r\nYchtHost1=127.0.0.2\r\nYchtHost2=127.0.0.2" +
         "\r\nYchtPort1=" + n(server.ycht_port1()) + "\r\nYchtPort2=" + n(server.ycht_port2()) +
         "\r\nCrvnHost=127.0.0.1\r\nCrvnPort=" + n(server.crvn_chat_port()) + "\r\nCrvnAccountPort=" +
         n(server.crvn_account_port()) + "\r\nCrvnAddressHost=127.0.0.1\r\nCrvnAddressPort=" + n(server.web_port()) +
         "\r\nUpdatePort=" + n(server.web_port()) + "\r\nVoiceHost=127.0.0.1\r\nVoicePort=" +
         n(server.voice_port()) + "\r\n" + WebServersConfig(server);
}

// The same as the root's server table.
inline ServerConfig ClientServers(devserver::DevServer& server) {
  ServerConfig servers;
  servers.messenger.ports = {server.messenger_port(), server.messenger_port()};
  servers.dhtml_chat.ports = {server.dhtml_port(), server.dhtml_port()};
  servers.ycht_chat.ports = {server.ycht_port1(), server.ycht_port2()};
  servers.crvn_port = server.crvn_chat_port();
  servers.crvn_account_port = server.crvn_account_port();
  servers.crvn_address_port = server.web_port();
  return servers;
}

// Another user in the room: the subsystems as the composition root
// connects them, with a recording chat display.
struct SecondUser {
  SecondUser(devserver::DevServer& server, const std::string& library_folder, const std::string& id,
             const std::function<void(SettingsModel&)>& prepare = {}) {
    SettingsModel& s = hub.settings();
    s.userName = id;
    s.password = "pw";
    s.lastRoom = kRunningRoom;
    s.mode = ConnectionMode::kYmsg;
    if (prepare) prepare(s);
    root = std::make_unique<ClientRoot>(hub, display, ClientServers(server));
    root->login().session().SetLibraryFolder(library_folder);
    root->login().session().SetJoinDelayMs(10);
    root->login().SetWebLoginTarget(WebLoginTarget{"127.0.0.1", std::to_string(server.web_port()), {}, 10000});
    root->login().AutoConnect();
  }
  bool InRoom() const { return root->room().session().OwnRoom() == kRunningRoom; }
  // From now on, the text of every PM this user receives is kept in `pms`
  // (before its PM rules and window limits).
  void RecordPms() {
    root->incoming().Add(
        LineStage::kReceived, "test pms",
        [this](LineContext& c) {
          if (c.line.kind == IncomingKind::kPrivate) pms.push_back(c.line.text);
          return LinkResult::kContinue;
        },
        -2000);
  }
  bool GotPm(const std::string& text) const {
    return std::any_of(pms.begin(), pms.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
  }
  bool Lists(const std::string& id) const { return root->room().session().InMainList(id); }
  void Say(const std::string& text) { root->composer().Post(text); }
  // Whether `text` reached the display (RTF colour codes left out).
  bool Received(const std::string& text) const {
    for (const auto& insert : display.inserts) {
      const std::string plain = insert.rtf ? std::regex_replace(insert.text, std::regex(R"(\\cf[0-9]+ )"), "") : insert.text;
      if (plain.find(text) != std::string::npos) return true;
    }
    return false;
  }

  SettingsHub hub;
  RecordingDisplay display;
  std::vector<std::string> pms;
  std::unique_ptr<ClientRoot> root;
};

class RunningClientTest : public ::testing::Test {
 protected:
  // Starts the server and the client; `prepare` may change the saved
  // settings first. The client is logged in and in the room on return.
  void StartLoggedIn(const std::function<void(SettingsModel&)>& prepare = {}) {
    StartWithServerReady({}, prepare);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains("demo"); }))
        << form().Richedit1->toPlainText().toStdString();
    ASSERT_TRUE(app_->in_room());
  }

  // Starts the server (`server_setup` may add to it) and the client, which
  // logs in by itself; returns without waiting for the login.
  void StartWithServerReady(const std::function<void(devserver::DevServer&)>& server_setup,
                            const std::function<void(SettingsModel&)>& prepare = {}) {
    server_ = std::make_unique<devserver::DevServer>();
    devserver::DevServerOptions options = devserver::AnyFreePorts();
    ASSERT_TRUE(server_->Start(options));
    server_->accounts().Add("demo", "demo");
    server_->accounts().Add("other", "pw");
    if (server_setup) server_setup(*server_);

    SettingsModel saved;
    saved.userName = "demo";
    saved.password = "demo";
    saved.lastRoom = kRunningRoom;
    saved.mode = ConnectionMode::kYmsg;
    saved.autoLogin = true;
    saved.autoCookie = false;
    saved.tipsDoNotShow = true;
    if (prepare) prepare(saved);
    ASSERT_TRUE(SaveSettings(saved, dir_.path()));
    WriteFile(dir_.File("config.ini"), ReadFile(dir_.File("config.ini")) + ServersConfig(*server_));
    SetAppDirForTesting(dir_.path());
    app_ = std::make_unique<ShellApp>();
    app_->Start();
  }

  // A second user joins the room; returns once the client lists it.
  SecondUser& JoinSecondUser(const std::function<void(SettingsModel&)>& prepare = {}) {
    other_ = std::make_unique<SecondUser>(*server_, dir_.path(), "other", prepare);
    EXPECT_TRUE(WaitFor([&] { return other_->InRoom() && form().ListBox1->model().Contains("other"); }));
    return *other_;
  }

  void TearDown() override {
    person_.reset();
    other_.reset();
    if (app_ && app_->form()) app_->form()->close();
    app_.reset();
    server_.reset();
    SetAppDirForTesting("");
  }

  TForm1& form() { return *app_->form(); }
  // The person at the client: every road starts with their mouse or keys.
  Person& person() {
    if (!person_) person_ = std::make_unique<Person>(form());
    return *person_;
  }
  ClientRoot& root() { return *app_->root(); }
  SettingsHub& hub() { return app_->hub(); }
  std::string Shown() const { return app_->form()->Richedit1->toPlainText().toStdString(); }

  TempDir dir_;
  std::unique_ptr<devserver::DevServer> server_;
  std::unique_ptr<ShellApp> app_;
  std::unique_ptr<SecondUser> other_;
  std::unique_ptr<Person> person_;
};

}  // namespace zorbit::testing
