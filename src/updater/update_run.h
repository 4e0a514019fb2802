#pragma once
// One run of the updater, on the main thread, driven by Qt's events so the
// window stays responsive:
//  - first, what a run cut short left beside the client is tidied
//    (TidyLeftovers), once this run holds the folder's lock;
//  - without an argument: ask the running client for its pid, fetch the
//    signed note of the executable and check it against the built-in key;
//    install the smiley table when the note lists it (and ask the client
//    to re-read it); stop when the note's build is not newer than the
//    build stamped in the executable to be replaced; download the
//    executable to "<name>.$$$" beside it (its length and SHA-256 checked
//    against the note), ask the client to close and wait for its process
//    to end, rename the new file over the old one (kept as a backup), start
//    it and wait until that process answers with the new build; a new
//    client that does not come up is ended (SIGTERM, then SIGKILL, each
//    wait bounded) before the backup is put back and started again, and
//    the message says whether that worked;
//  - with a file name: fetch the signed note; only a file the note lists
//    is downloaded, to "<name>.$$$" in the data folder, and renamed over
//    the file when its length and SHA-256 are the listed ones; nothing is
//    started.
// Nothing is installed from an answer the strict reader refuses. Each
// request has an overall deadline besides the stall time, so a server
// that drips its answer cannot keep the updater waiting.
#include <QHostAddress>
#include <QLockFile>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "answer_reader.h"
#include "client_link.h"
#include "file_swap.h"
#include "release_note.h"
#include "update_source.h"

class QCryptographicHash;

namespace zorbitupdate {

// What the window shows.
class UpdaterView {
 public:
  virtual ~UpdaterView() = default;
  virtual void SetStatus(const std::string& text) = 0;
  // Kilobytes received of the expected total.
  virtual void SetProgress(std::uint64_t done_kb, std::uint64_t total_kb) = 0;
};

struct UpdateSetup {
  std::string program_folder;  // ending with "/"
  std::string data_folder;     // ending with "/"
  std::string argument;        // empty: the client's executable
  UpdateSource source;
  std::string public_key;
  // How long the old client may take to close (the new one's time to
  // answer is the source's start_seconds).
  int client_wait_ms = 60000;
  // How long an unanswering new client may take to end after SIGTERM, and
  // again after SIGKILL.
  int end_wait_ms = 10000;
};

enum class RunOutcome {
  kInstalled,   // the new client runs, or the named file is in place
  kUpToDate,    // the published build is not newer than the running one,
                // or another run of the updater has the folder
  kFailed,      // nothing changed, or the old client was put back (the
                // message says whether that worked)
};

class UpdateRun : public QObject {
  Q_OBJECT
 public:
  UpdateRun(UpdateSetup setup, UpdaterView& view, QObject* parent = nullptr);
  ~UpdateRun() override;

  void Start();
  // The window is being closed: the download stops and nothing is
  // swapped. False once the old client is closing or the new one is being
  // put in place: that must run to its end.
  bool Cancel();

 signals:
  // The run is over; `message` says what happened.
  void finished(RunOutcome outcome, const std::string& message);

 private:
  using Sink = std::function<bool(std::string_view)>;
  void Resolved(const QHostAddress& address);
  // One GET of `name` (below the update folder) through a fresh reader;
  // `done` runs once with the reader's verdict.
  void Fetch(const std::string& name, std::uint64_t max_body, Sink sink, std::function<void()> done);
  void NoteArrived();
  // Downloads a file the note lists and puts it in place; `then` runs
  // once it is (a failure ends the run).
  void InstallListed(const ListedFile& file, std::function<void()> then);
  void ListedArrived(const std::function<void()>& then);
  // Compares the note's build with the stamped one of the executable and
  // downloads a newer one.
  void CompareBuilds();
  void ExecutableArrived();
  void WaitForOldClient();
  void SwapAndRestart();
  void WaitForNewClient();
  // Ends the new client that did not answer, then puts the old one back.
  void StopNewClient();
  void RollBack(const std::string& reason);
  // `check` every `poll_ms` until it returns true (both timers stop
  // then); `late` after `limit_ms` unless it did.
  void Watch(int poll_ms, int limit_ms, std::function<bool()> check, std::function<void()> late);
  void End(RunOutcome outcome, const std::string& message);
  // The old client is started again after a failed swap.
  bool RestartOldClient();
  void Status(const std::string& text);
  std::string ExecutablePath() const { return setup_.program_folder + ClientExecutableName(); }
  std::string BackupPath() const { return ExecutablePath() + ".old"; }

  UpdateSetup setup_;
  UpdaterView& view_;
  std::string beacon_;
  std::unique_ptr<QLockFile> lock_;
  RunningClient client_;
  QHostAddress address_;
  std::unique_ptr<QTcpSocket> socket_;
  std::unique_ptr<AnswerReader> reader_;
  std::function<void()> fetched_;
  QTimer stall_;
  QTimer deadline_;
  QTimer poll_;
  QTimer give_up_;
  std::string note_text_;
  ReleaseNote note_;
  TempFile temp_;
  std::unique_ptr<QCryptographicHash> hash_;
  std::string named_target_;
  ListedFile listed_;  // the listed file being fetched
  qint64 new_pid_ = 0;
  bool killed_ = false;
  bool ended_ = false;
  bool swapping_ = false;
  int lookup_id_ = -1;
};

}  // namespace zorbitupdate
