#pragma once
// The two CRVN account operations (create an account, change its
// password): each one short connection to the account port of the CRVN
// server, one packet out, and the server's answer read until it closes the
// connection. The answer is judged by its key 100: only a value that starts
// with "OK" is a success; anything else (no answer, a cut-off packet, a
// "NOT OK", an error in key 200) is a failure, and every failure is shown.
#include <QtGlobal>

#include <string>
#include <string_view>

#include "platform/worker_jobs.h"
#include "protocol/crvn_codec.h"

namespace zorbit {

namespace account_text {
inline constexpr const char* kUnableToConnect = "Unable to connect....";
inline constexpr const char* kPasswordsDiffer = "Passwords do not match!";
inline constexpr const char* kNewPasswordsDiffer = "New Passwords Do Not Match..";
inline constexpr const char* kAttempting = "Attempting To Change Password";
// A second account operation asked for while one still runs.
inline constexpr const char* kBusy = "An account operation is still running; try again when it has ended.";
inline constexpr const char* kNoAnswer = "The account server did not answer.";
inline constexpr const char* kBadAnswer = "The account server's answer could not be read.";
inline constexpr const char* kRefusedPrefix = "The account server refused: ";
}  // namespace account_text

// The "Create Account" window's fields with the defaults of empty ones:
// gender "U", location and e-mail address "Not Specified", age "0", home
// page "Not Secified".
CrvnAccount WithAccountDefaults(CrvnAccount account);

struct CrvnAccountJob {
  std::string host;
  quint16 port = 8100;
  std::string packet;  // the create-account or change-password packet
  int connect_ms = 10000;
  // The whole operation, connecting included: a server that never closes
  // the connection ends it here.
  int overall_ms = 20000;
};

// The answer is a few short fields; more is not an answer.
inline constexpr std::size_t kMaxAccountAnswer = 16 * 1024;

struct CrvnAccountResult {
  bool connected = false;
  bool closed_by_server = false;  // the answer is complete
  std::string answer;             // the bytes read (at most kMaxAccountAnswer)
};

// Runs on a worker thread.
CrvnAccountResult RunCrvnAccountJob(const CrvnAccountJob& job, const CancelToken& cancel);

struct AccountVerdict {
  bool success = false;
  std::string text;  // what the user is shown
};

// Success only when the connection was made, the server closed it after a
// whole CRVN packet, and that packet's key 100 starts with "OK" (the text
// shown is key 100). Otherwise a failure with key 100, or key 200, or one
// of the texts above.
AccountVerdict JudgeAccountAnswer(const CrvnAccountResult& result);

}  // namespace zorbit
