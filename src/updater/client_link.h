#pragma once
// The updater's side of the running client's local socket: the client of a
// program folder listens under BeaconName(folder) and answers one line per
// request: "HELLO" -> "ZORBIT <pid> <build>", "CLOSE" -> "CLOSING" (then
// it closes its main window, saving its settings, and exits).
#include <QtGlobal>

#include <optional>
#include <string>

namespace zorbitupdate {

struct RunningClient {
  qint64 pid = 0;
  std::string build;
};

// "zorbit-" + the first 16 hex digits of the SHA-256 of the folder's
// canonical path (without its trailing "/").
std::string BeaconName(const std::string& program_folder);

// Asks the client listening under `name`; nullopt when none answers
// within `wait_ms` or the answer is malformed.
std::optional<RunningClient> AskRunningClient(const std::string& name, int wait_ms);
// Asks it to close; true when it said it would.
bool AskClientToClose(const std::string& name, int wait_ms);

// Whether the process has ended (gone, or a zombie waiting to be reaped).
bool ProcessEnded(qint64 pid);
// Asks a process to end (SIGTERM).
void EndProcess(qint64 pid);
// Ends a process that did not end when asked (SIGKILL).
void KillProcess(qint64 pid);
// Asks the client to re-read its smiley table; true when it said it would.
bool AskClientToReloadSmileys(const std::string& name, int wait_ms);

}  // namespace zorbitupdate
