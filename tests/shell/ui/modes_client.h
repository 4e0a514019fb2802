#pragma once
// The running client (as `zorbit` runs it) in YCHT or CRVN mode against the
// bundled server: the fixture of running_client.h with the YCHT and CRVN
// servers' hosts and ports in config.ini, and a second user in the same
// mode composed by the same root.
#include <memory>
#include <string>

#include "running_client.h"

namespace zorbit::testing {

// The [Servers] lines that point every role at `server`.
inline std::string ModeServersConfig(devserver::DevServer& server) {
  const auto n = [](quint16 p) { return std::to_string(p); };
  return "[Servers]\r\nMessengerPort1=" + n(server.messenger_port()) + "\r\nMessengerPort2=" +
         n(server.messenger_port()) + "\r\nChatPort=" + n(server.dhtml_port()) + "\r\nWebLoginPort=" +
         n(server.web_port()) + "\r\nSmileyPort=" + n(server.web_port()) + "\r\nYchtHost1=127.0.0.2\r\nYchtHost2=127.0.0.2" +
         "\r\nYchtPort1=" + n(server.ycht_port1()) + "\r\nYchtPort2=" + n(server.ycht_port2()) +
         "\r\nCrvnHost=127.0.0.1\r\nCrvnPort=" + n(server.crvn_chat_port()) + "\r\nCrvnAccountPort=" +
         n(server.crvn_account_port()) + "\r\nCrvnAddressHost=127.0.0.1\r\nCrvnAddressPort=" + n(server.web_port()) +
         "\r\n";
}

inline ServerConfig ModeServers(devserver::DevServer& server) {
  ServerConfig servers;
  servers.messenger.ports = {server.messenger_port(), server.messenger_port()};
  servers.dhtml_chat.ports = {server.dhtml_port(), server.dhtml_port()};
  servers.ycht_chat.ports = {server.ycht_port1(), server.ycht_port2()};
  servers.crvn_port = server.crvn_chat_port();
  servers.crvn_account_port = server.crvn_account_port();
  servers.crvn_address_port = server.web_port();
  return servers;
}

// A second user in `mode`, without windows.
struct ModeUser {
  ModeUser(devserver::DevServer& server, const std::string& library_folder, const std::string& id,
           const std::string& password, ConnectionMode mode,
           const std::function<void(SettingsModel&)>& prepare = {}) {
    SettingsModel& s = hub.settings();
    s.userName = id;
    s.password = password;
    s.lastRoom = kRunningRoom;
    s.mode = mode;
    if (prepare) prepare(s);
    root = std::make_unique<ClientRoot>(hub, display, ModeServers(server));
    root->login().session().SetLibraryFolder(library_folder);
    root->login().session().SetJoinDelayMs(10);
    root->login().SetWebLoginTarget(WebLoginTarget{"127.0.0.1", std::to_string(server.web_port()), {}, 10000});
    root->login().AutoConnect();
  }
  bool InRoom() const { return root->room().session().OwnRoom() == kRunningRoom; }
  void Say(const std::string& text) { root->composer().Post(text); }
  bool Received(const std::string& text) const {
    for (const auto& insert : display.inserts) {
      const std::string plain =
          insert.rtf ? std::regex_replace(insert.text, std::regex(R"(\\cf[0-9]+ )"), "") : insert.text;
      if (plain.find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool Lists(const std::string& id) const { return root->room().session().InMainList(id); }

  SettingsHub hub;
  RecordingDisplay display;
  std::unique_ptr<ClientRoot> root;
};

class ModesClientTest : public RunningClientTest {
 protected:
  // Starts the server and the client in `mode` (logging in by itself);
  // returns without waiting for the login.
  void StartInMode(ConnectionMode mode, const std::function<void(SettingsModel&)>& prepare = {},
                   const std::function<void(devserver::DevServer&)>& server_setup = {}) {
    server_ = std::make_unique<devserver::DevServer>();
    ASSERT_TRUE(server_->Start(devserver::AnyFreePorts()));
    server_->accounts().Add("demo", "demo");
    server_->accounts().Add("other", "pw");
    if (server_setup) server_setup(*server_);
    SettingsModel saved;
    saved.userName = "demo";
    saved.password = "demo";
    saved.lastRoom = kRunningRoom;
    saved.mode = mode;
    saved.autoLogin = true;
    saved.autoCookie = false;
    saved.tipsDoNotShow = true;
    if (prepare) prepare(saved);
    ASSERT_TRUE(SaveSettings(saved, dir_.path()));
    WriteFile(dir_.File("config.ini"), ReadFile(dir_.File("config.ini")) + ModeServersConfig(*server_));
    SetAppDirForTesting(dir_.path());
    app_ = std::make_unique<ShellApp>();
    app_->Start();
  }
  // Started in `mode` and in the room.
  void StartInRoom(ConnectionMode mode, const std::function<void(SettingsModel&)>& prepare = {}) {
    StartInMode(mode, prepare);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([&] { return form().ListBox1->model().Contains("demo"); })) << Shown();
  }
  ModeUser& JoinModeUser(ConnectionMode mode, const std::function<void(SettingsModel&)>& prepare = {}) {
    mode_user_ = std::make_unique<ModeUser>(*server_, dir_.path(), "other", "pw", mode, prepare);
    EXPECT_TRUE(WaitFor([&] { return mode_user_->InRoom() && form().ListBox1->model().Contains("other"); }))
        << Shown();
    return *mode_user_;
  }
  void TearDown() override {
    mode_user_.reset();
    RunningClientTest::TearDown();
  }

  std::unique_ptr<ModeUser> mode_user_;
};

}  // namespace zorbit::testing
