#pragma once
// The YCHT and CRVN modes as a subsystem of the running client.
//
// YCHT: the logged-in reply (command 1) joins the room of the login (the
// dialog's or the settings' room becomes `CurrentRoom`), once per
// connection; a log-off (command 2) before the first room reply is a
// refused login: the stale cookie is cleared, so the next login fetches a
// fresh one instead of retrying it forever; a room reply without a room
// name is dropped; room lines (65, 67) run the incoming chain.
//
// CRVN: the server-address look-up (a worker job over FetchHttp) and the
// two account operations on the account port (worker jobs), with the texts
// their windows show.
#include <QObject>

#include <string>

#include "platform/worker_jobs.h"
#include "protocol/connection/server_config.h"
#include "protocol/crvn_codec.h"

namespace zorbit {

class CommandRegistry;
class ConnectionManager;
class Dispatcher;
class IncomingLineChain;
class LoginSession;
class RoomPort;
class SettingsHub;

namespace modes_text {
inline constexpr const char* kCookieRefused =
    "The chat server refused the login cookie; it has been cleared. Log in again to get a new one.";
inline constexpr const char* kLookupFailed = "Could not look up the CRVN server address; keeping ";
}  // namespace modes_text

class ChatModesSubsystem : public QObject {
  Q_OBJECT
 public:
  ChatModesSubsystem(SettingsHub& hub, ConnectionManager& connections, LoginSession& login,
                     RoomPort& room, QObject* parent = nullptr);
  ~ChatModesSubsystem() override;

  // After the room's and the PMs' Install: wraps their YCHT slots and adds
  // the YCHT room lines.
  void Install(Dispatcher& dispatcher, IncomingLineChain& chain);
  // "create corvane account", "change corvane password".
  void RegisterCommands(CommandRegistry& commands);

  // --- CRVN address look-up --------------------------------------------
  void StartAddressLookup();
  bool LookupRunning() const { return lookup_ != 0; }
  // `CrvnServer`: the address the CRVN connection and the account
  // operations use.
  const std::string& crvnServer() const { return crvn_server_; }

  // --- CRVN account operations -----------------------------------------
  // "Create Account": `repeat` is the "Re Password" field.
  void CreateAccount(const CrvnAccount& fields, const std::string& repeat);
  // "Change Corvane Password" after its three questions.
  void ChangePassword(const std::string& old_password, const std::string& new_password,
                      const std::string& confirm);
  bool AccountOperationRunning() const { return account_ != 0; }
  // The whole account operation's deadline (20,000 ms; tests shorten it).
  void SetAccountDeadlineMs(int ms) { account_deadline_ms_ = ms; }

  void Close();

 signals:
  void chatLine(const std::string& text);
  // The look-up ended ("Login" may be pressed again); `found`: the address
  // changed.
  void addressLookupFinished(bool found);
  // The "Create Account" window: its status field; `success` empties its
  // input fields.
  void accountStatus(const std::string& text);
  void accountCreated();
  // A message box (the change-password outcome).
  void message(const std::string& text);
  // The menu entries' windows and questions.
  void createAccountWanted();
  void changePasswordWanted();

 private:
  void ResetYchtConnection();
  void StartAccountJob(std::string packet, bool create);

  SettingsHub& hub_;
  ConnectionManager& connections_;
  LoginSession& login_;
  RoomPort& room_;
  std::string crvn_server_;
  // Per YCHT connection: the logged-in reply came; a room reply came.
  bool ycht_logged_in_ = false;
  bool ycht_entered_ = false;
  WorkerJobs jobs_;
  WorkerJobs::JobId lookup_ = 0;
  WorkerJobs::JobId account_ = 0;
  int account_deadline_ms_ = 20000;
  bool closed_ = false;
};

}  // namespace zorbit
