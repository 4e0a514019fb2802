/*
 * Runs one update as a chain of Qt callbacks. Start takes the folder lock, tidies leftovers, and
 * either confines a named file or asks the running client for its pid, then resolves the host.
 * Each download goes through Fetch, which builds a fresh AnswerReader and socket and calls the
 * stored `fetched_` continuation once; the steps run in the order note, optional listed file,
 * executable. After a verified executable, Watch polls for the old client's exit, SwapAndRestart
 * puts the new build in place, and WaitForNewClient, StopNewClient and RollBack settle the
 * outcome. End is the only place finished is emitted, and it emits it once.
 */
#include "update_run.h"

#include <QCryptographicHash>
#include <QHostInfo>
#include <QProcess>

#include <cstdio>
#include <filesystem>

#include "client_build.h"

namespace zorbitupdate {
namespace {

// Interval at which Watch checks whether a process has ended, in milliseconds.
constexpr int kPollMs = 50;
// How long each call to the running client (asking for its pid, asking it to close or to reload
// smileys) waits for an answer.
constexpr int kAnswerWaitMs = 3000;

// Starts a client of the folder detached, its standard streams on the null
// device: the updater's own may be a pipe that closes when the updater
// ends, and a client writing to it then would be killed by SIGPIPE.
bool StartClient(const std::string& program, const std::string& folder, qint64* pid) {
  QProcess process;
  process.setProgram(QString::fromStdString(program));
  process.setWorkingDirectory(QString::fromStdString(folder));
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // startDetached fills `pid` only when it is non-null; RestartOldClient passes null because it
  // needs no pid.
  return process.startDetached(pid);
}

std::string HostValue(const QHostAddress& address, quint16 port) {
  std::string host = address.toString().toStdString();
  if (address.protocol() == QAbstractSocket::IPv6Protocol) host = "[" + host + "]";
  return port == 80 ? host : host + ":" + std::to_string(port);
}

}  // namespace

UpdateRun::UpdateRun(UpdateSetup setup, UpdaterView& view, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), view_(view) {
  // These three timers fire once per start. poll_ is left repeating, because Watch relies on it
  // ticking until its check succeeds.
  stall_.setSingleShot(true);
  deadline_.setSingleShot(true);
  give_up_.setSingleShot(true);
  connect(&stall_, &QTimer::timeout, this, [this] {
    // End first: the abort below must not read as the server's close.
    if (reader_ && reader_->state() == AnswerState::kNeedsMore) {
      End(RunOutcome::kFailed, "The server stopped sending; nothing was installed.");
    }
  });
  // The deadline counts the whole request, however steadily bytes arrive. It acts only while a
  // fetch is still pending.
  connect(&deadline_, &QTimer::timeout, this, [this] {
    if (fetched_) End(RunOutcome::kFailed, "The server took too long to answer; nothing was installed.");
  });
}

UpdateRun::~UpdateRun() {
  // Cancels a pending name lookup so its answer is not delivered after the run is gone.
  if (lookup_id_ >= 0) QHostInfo::abortHostLookup(lookup_id_);
}

void UpdateRun::Status(const std::string& text) {
  view_.SetStatus(text);
  // Each status also goes to standard error with a "zorbitupdate:" prefix.
  std::fprintf(stderr, "zorbitupdate: %s\n", text.c_str());
}

void UpdateRun::Start() {
  // beacon_ is derived from the program folder and passed to every call to the running client.
  beacon_ = BeaconName(setup_.program_folder);
  // One run per program folder: two would write the same temporary file.
  // A lock left by a run that died is taken over (its process is gone);
  // a live run's lock is never taken however old it is.
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(setup_.program_folder + ".zorbitupdate.lock"));
  // A stale time of 0 means age never makes a lock stale, so only a lock whose owner process is
  // gone is taken over.
  lock_->setStaleLockTime(0);
  // tryLock(0) does not wait. Losing the lock is reported as kUpToDate rather than kFailed, since
  // another run has the folder.
  if (!lock_->tryLock(0)) {
    lock_.reset();
    End(RunOutcome::kUpToDate, "Another update is already running.");
    return;
  }
  // Tidying happens only after the lock is held, so the temporary files of another live run are
  // not touched. A non-empty report is shown as status.
  if (const std::string tidied = TidyLeftovers(ExecutablePath()); !tidied.empty()) Status(tidied);
  // With an argument, only that file is installed and the client is not asked for its pid. Without
  // one, a running client is required, because its pid is what the run later waits on when the
  // client closes.
  if (!setup_.argument.empty()) {
    const std::optional<std::string> name = ConfinedFileName(setup_.argument);
    if (!name) {
      End(RunOutcome::kFailed, "\"" + setup_.argument +
                                   "\" cannot be fetched: only a file of the program folder that is not a "
                                   "program can be.");
      return;
    }
    named_target_ = *name;
  } else {
    const std::optional<RunningClient> client = AskRunningClient(beacon_, kAnswerWaitMs);
    if (!client) {
      End(RunOutcome::kFailed, "Zorbit is not running: start it and choose \"Get Latest Build\".");
      return;
    }
    client_ = *client;
  }
  Status("Resolving..");
  // A host that is already an IP literal skips the DNS lookup.
  QHostAddress literal;
  if (literal.setAddress(QString::fromStdString(setup_.source.host))) {
    Resolved(literal);
    return;
  }
  // lookup_id_ is kept so the destructor can abort the lookup; it goes back to -1 as soon as the
  // answer arrives.
  lookup_id_ = QHostInfo::lookupHost(QString::fromStdString(setup_.source.host), this, [this](const QHostInfo& info) {
    lookup_id_ = -1;
    // An IPv4 address is preferred; failing that, the first address of any family is used.
    for (const QHostAddress& a : info.addresses()) {
      if (a.protocol() == QAbstractSocket::IPv4Protocol) return Resolved(a);
    }
    if (!info.addresses().isEmpty()) return Resolved(info.addresses().front());
    End(RunOutcome::kFailed, "Could Not Resolve Name...");
  });
}

void UpdateRun::Resolved(const QHostAddress& address) {
  address_ = address;
  // The note is fetched first, its body capped at kMaxNoteBytes and collected in note_text_.
  Fetch(ClientExecutableName() + ".sig", kMaxNoteBytes,
        [this](std::string_view b) {
          note_text_.append(b);
          return true;
        },
        [this] { NoteArrived(); });
}

void UpdateRun::Fetch(const std::string& name, std::uint64_t max_body, Sink sink, std::function<void()> done) {
  // A set fetched_ marks a fetch as pending. finish clears it before calling it, so the
  // continuation runs at most once even when a close and an error both arrive.
  fetched_ = std::move(done);
  // Only bodies allowed to exceed a note's size move the progress bar, so the note itself never
  // does. A listed file of 16 KiB or less does not either, because its limit is its own length.
  const bool counted = max_body > kMaxNoteBytes;
  reader_ = std::make_unique<AnswerReader>(
      [this, sink = std::move(sink), counted](std::string_view bytes) {
        if (!sink(bytes)) return false;
        // Progress is in KiB: a 52428800-byte executable shows a total of 51200.
        if (counted) view_.SetProgress(reader_->received() / 1024, reader_->length() / 1024);
        return true;
      },
      max_body);
  // The previous connection may be the one whose signal runs this: it goes
  // once control is back in the event loop.
  if (socket_) {
    QObject::disconnect(socket_.get(), nullptr, this, nullptr);
    socket_.release()->deleteLater();
  }
  socket_ = std::make_unique<QTcpSocket>();
  QTcpSocket* socket = socket_.get();
  const int stall_ms = setup_.source.stall_seconds * 1000;
  // Both timers stop before the continuation runs, because the continuation may start the next
  // Fetch, which restarts them.
  const auto finish = [this] {
    if (!fetched_) return;
    stall_.stop();
    deadline_.stop();
    auto done = std::move(fetched_);
    fetched_ = nullptr;
    done();
  };
  // Each batch of readable bytes restarts the stall timer. Reading stops once the reader no longer
  // needs more, so bytes after a complete or refused answer are not fed.
  const auto read = [this, socket, stall_ms, finish] {
    if (!fetched_) return;
    stall_.start(stall_ms);
    while (socket->bytesAvailable() > 0 && reader_->state() == AnswerState::kNeedsMore) {
      const QByteArray bytes = socket->read(256 * 1024);
      const bool had_head = reader_->head_done();
      reader_->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      // "Connected.." is shown once, right after the head is parsed while the body is still
      // awaited.
      if (!had_head && reader_->head_done() && reader_->state() == AnswerState::kNeedsMore) Status("Connected..");
    }
    // A refused answer aborts the socket at once; the continuation then finds kFailed in the
    // reader.
    if (reader_->state() == AnswerState::kFailed) {
      socket->abort();
      finish();
    }
  };
  // The request is written only once connected. Its target is the source folder plus the name: a
  // folder of "/updates/" and "zorbit.sig" give "/updates/zorbit.sig".
  connect(socket, &QTcpSocket::connected, this, [socket, name, this] {
    const std::string request = DownloadRequest(setup_.source.folder + name, HostValue(address_, setup_.source.port));
    socket->write(request.data(), static_cast<qint64>(request.size()));
  });
  connect(socket, &QTcpSocket::readyRead, this, read);
  // On the server's close, buffered bytes are read first. If that did not already finish the
  // fetch, Finish lets the reader judge the end of the stream before the continuation runs.
  connect(socket, &QTcpSocket::disconnected, this, [this, read, finish] {
    read();
    if (!fetched_) return;
    reader_->Finish();
    finish();
  });
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
    // RemoteHostClosedError is left to the disconnected handler, and errors after the fetch has
    // finished are ignored.
    if (error == QAbstractSocket::RemoteHostClosedError || !fetched_) return;  // handled as a close
    socket->abort();
    End(RunOutcome::kFailed, "Could not reach the update server: " + socket->errorString().toStdString());
  });
  // Both timers start before connecting, so a slow connect counts against the stall and deadline
  // times.
  stall_.start(stall_ms);
  deadline_.start(setup_.source.request_seconds * 1000);
  socket->connectToHost(address_, setup_.source.port);
}

void UpdateRun::NoteArrived() {
  // Anything short of a complete answer ends the run with the reader's error.
  if (reader_->state() != AnswerState::kComplete) {
    End(RunOutcome::kFailed, "The release note could not be fetched: " + reader_->error());
    return;
  }
  const std::optional<ReleaseNote> note = ReadReleaseNote(note_text_);
  if (!note) {
    End(RunOutcome::kFailed, "The release note is unreadable; nothing was installed.");
    return;
  }
  // The signature covers the canonical text together with the executable's name. Only a note that
  // passes is kept in note_.
  if (!VerifySignature(setup_.public_key, SignedText(ClientExecutableName(), *note), note->signature)) {
    End(RunOutcome::kFailed, "The release note's signature is not valid; nothing was installed.");
    return;
  }
  note_ = *note;
  if (!named_target_.empty()) {
    const ListedFile* listed = FindListedFile(note_, named_target_);
    if (!listed) {
      End(RunOutcome::kFailed, "\"" + named_target_ +
                                   "\" is not a file of the signed release, so it was not installed; it was left as "
                                   "it was.");
      return;
    }
    InstallListed(*listed, [this] {
      // Only the smiley table gets a reload request; any other named file is just replaced.
      if (named_target_ == kSmileyTablePath) AskClientToReloadSmileys(beacon_, kAnswerWaitMs);
      End(RunOutcome::kInstalled, "Downloaded..");
    });
    return;
  }
  // Without an argument, a listed smiley table is installed before the build comparison, so an
  // up-to-date client still gets a new table.
  if (const ListedFile* table = FindListedFile(note_, kSmileyTablePath)) {
    InstallListed(*table, [this] {
      AskClientToReloadSmileys(beacon_, kAnswerWaitMs);
      Status("The smiley table was updated.");
      CompareBuilds();
    });
    return;
  }
  CompareBuilds();
}

void UpdateRun::InstallListed(const ListedFile& file, std::function<void()> then) {
  listed_ = file;
  const std::string target = setup_.data_folder + file.path;
  std::error_code ec;
  // The error code is set aside: if the folder is still missing, opening the temporary file fails
  // and ends the run.
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
  if (!temp_.Open(target + ".$$$")) {
    End(RunOutcome::kFailed, "\"" + file.path + ".$$$\" could not be written.");
    return;
  }
  // Each download gets a fresh hash, and the sink feeds every body byte both to it and to the
  // temporary file.
  hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
  // The signed length is the reader's body limit, and the path is percent-encoded for the request
  // line.
  Fetch(EncodePath(file.path), file.length,
        [this](std::string_view b) {
          hash_->addData(QByteArrayView(b.data(), static_cast<qsizetype>(b.size())));
          return temp_.Write(b);
        },
        [this, then = std::move(then)] { ListedArrived(then); });
}

void UpdateRun::ListedArrived(const std::function<void()>& then) {
  const std::string& name = listed_.path;
  if (reader_->state() != AnswerState::kComplete) {
    End(RunOutcome::kFailed, reader_->error() + " \"" + name + "\" was left as it was.");
    return;
  }
  // The byte count and the SHA-256 must both equal the signed values. toHex gives lower-case hex,
  // the same form the note uses.
  if (reader_->received() != listed_.length || hash_->result().toHex().toStdString() != listed_.sha256) {
    End(RunOutcome::kFailed, "The download of \"" + name +
                                 "\" does not match its signed length and SHA-256; it was left as it was.");
    return;
  }
  const std::string target = setup_.data_folder + name;
  std::string error;
  // The temporary file takes the target's current mode, with 0644 as the fallback, before it is
  // renamed over the target.
  if (!temp_.Finish(FileModeOr(target, 0644)) || !ReplaceFile(temp_.path(), target, "", &error)) {
    End(RunOutcome::kFailed, "\"" + name + "\" could not be replaced. " + error);
    return;
  }
  // Keep marks the temporary file as placed, so End's Discard does not remove it.
  temp_.Keep();
  then();
}

void UpdateRun::CompareBuilds() {
  // The build of the file this run would replace, not what a process on
  // the local socket says it is.
  const std::optional<std::string> installed = ReadClientBuild(ExecutablePath());
  if (!installed) {
    End(RunOutcome::kFailed, "The build of the installed client could not be read; nothing was installed.");
    return;
  }
  // Builds compare as numbers: "205.5" is newer than "205", and an equal build counts as up to
  // date.
  if (*BuildNumber(note_.build) <= *BuildNumber(*installed)) {
    End(RunOutcome::kUpToDate, "Zorbit is up to date (build " + *installed + ").");
    return;
  }
  if (!temp_.Open(ExecutablePath() + ".$$$")) {
    End(RunOutcome::kFailed, "The download could not be written beside the client.");
    return;
  }
  hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
  // The bar is reset to 0 of the executable's size in KiB before the download starts.
  view_.SetProgress(0, note_.length / 1024);
  Fetch(ClientExecutableName(), note_.length,
        [this](std::string_view b) {
          hash_->addData(QByteArrayView(b.data(), static_cast<qsizetype>(b.size())));
          return temp_.Write(b);
        },
        [this] { ExecutableArrived(); });
}

void UpdateRun::ExecutableArrived() {
  if (reader_->state() != AnswerState::kComplete) {
    End(RunOutcome::kFailed, reader_->error() + " The new client was not installed.");
    return;
  }
  // The checks run in order: length, then hash, then saving with mode 0755. Each failure leaves
  // the installed client as it was.
  if (reader_->received() != note_.length) {
    End(RunOutcome::kFailed, "The download's length differs from the published one; nothing was installed.");
    return;
  }
  if (hash_->result().toHex().toStdString() != note_.sha256) {
    End(RunOutcome::kFailed, "The download does not match its published SHA-256; nothing was installed.");
    return;
  }
  if (!temp_.Finish(0755)) {
    End(RunOutcome::kFailed, "The download could not be saved; nothing was installed.");
    return;
  }
  Status("Downloaded..");
  // From here on, Cancel returns false.
  swapping_ = true;
  // If the close request gets no answer, the run still goes on when the client's process has
  // already ended.
  if (!AskClientToClose(beacon_, kAnswerWaitMs) && !ProcessEnded(client_.pid)) {
    End(RunOutcome::kFailed, "Zorbit could not be asked to close; the update was not installed.");
    return;
  }
  Status("Closing Zorbit..");
  WaitForOldClient();
}

void UpdateRun::Watch(int poll_ms, int limit_ms, std::function<bool()> check, std::function<void()> late) {
  // Connections from an earlier Watch are dropped first, so each Watch replaces the previous check
  // and late handler instead of adding to them.
  disconnect(&poll_, nullptr, this, nullptr);
  disconnect(&give_up_, nullptr, this, nullptr);
  connect(&poll_, &QTimer::timeout, this, [this, check = std::move(check)] {
    if (!check()) return;
    poll_.stop();
    give_up_.stop();
  });
  // `late` ends the run or carries on (the poll keeps running).
  connect(&give_up_, &QTimer::timeout, this, [late = std::move(late)] { late(); });
  // poll_ repeats until the check succeeds; give_up_ fires once.
  poll_.start(poll_ms);
  give_up_.start(limit_ms);
}

void UpdateRun::WaitForOldClient() {
  Watch(
      kPollMs, setup_.client_wait_ms,
      [this] {
        if (!ProcessEnded(client_.pid)) return false;
        // Called after the timers stop: the swap sets its own.
        QTimer::singleShot(0, this, [this] { SwapAndRestart(); });
        return true;
      },
      [this] { End(RunOutcome::kFailed, "Zorbit did not close; the update was not installed."); });
}

bool UpdateRun::RestartOldClient() { return StartClient(ExecutablePath(), setup_.program_folder, nullptr); }

void UpdateRun::SwapAndRestart() {
  // A deferred call can arrive after the run has ended; in that case nothing is swapped.
  if (ended_) return;
  std::string error;
  // The old executable becomes "<name>.old" as the new one takes its place. If that fails, the old
  // client is started again and the message says whether it came up.
  if (!ReplaceFile(temp_.path(), ExecutablePath(), BackupPath(), &error)) {
    const bool restarted = RestartOldClient();
    End(RunOutcome::kFailed, error + (restarted ? " Zorbit was started again." : " Zorbit could not be started again."));
    return;
  }
  temp_.Keep();
  Status("Starting Zorbit..");
  // new_pid_ lets WaitForNewClient tell the started process apart from any other client that
  // answers.
  if (!StartClient(ExecutablePath(), setup_.program_folder, &new_pid_)) {
    // A pid of 0 marks "no process", which StopNewClient also treats as already ended.
    new_pid_ = 0;
    RollBack("The new build could not be started");
    return;
  }
  WaitForNewClient();
}

void UpdateRun::WaitForNewClient() {
  // Polls every 250 ms, for up to start_seconds.
  Watch(
      250, setup_.source.start_seconds * 1000,
      [this] {
        // The process this run started, answering with the new build.
        const std::optional<RunningClient> client = AskRunningClient(beacon_, 500);
        // The answer must come from the started pid and report the note's build. Anything else
        // keeps the wait going.
        if (!client || client->build != note_.build || client->pid != new_pid_) return false;
        std::error_code ec;
        // The backup is removed only once the new build has answered; until then it is what
        // RollBack restores.
        std::filesystem::remove(BackupPath(), ec);
        QTimer::singleShot(0, this, [this] {
          End(RunOutcome::kInstalled, "Zorbit is updated to build " + note_.build + ".");
        });
        return true;
      },
      [this] {
        Status("The new build did not answer; ending it..");
        StopNewClient();
      });
}

void UpdateRun::StopNewClient() {
  // A client that never got a pid, or has already exited, needs no ending.
  if (new_pid_ <= 0 || ProcessEnded(new_pid_)) {
    RollBack("The new build did not start");
    return;
  }
  EndProcess(new_pid_);
  // killed_ tells the late handler which phase it is in: false after SIGTERM, true after SIGKILL.
  killed_ = false;
  const auto late = [this] {
    if (!killed_) {
      // It did not end when asked: it is killed, and given the same time.
      killed_ = true;
      KillProcess(new_pid_);
      // Restarting give_up_ keeps the same poll running, so the check can still see the process
      // end and roll back.
      give_up_.start(setup_.end_wait_ms);
      return;
    }
    End(RunOutcome::kFailed, "The new build did not start and could not be ended; the old client was not put back "
                             "(it is kept as \"" + ClientExecutableName() + ".old\").");
  };
  Watch(
      kPollMs, setup_.end_wait_ms,
      [this] {
        if (!ProcessEnded(new_pid_)) return false;
        QTimer::singleShot(0, this, [this] { RollBack("The new build did not start"); });
        return true;
      },
      late);
}

void UpdateRun::RollBack(const std::string& reason) {
  // A deferred RollBack after End does nothing.
  if (ended_) return;
  std::string error;
  // The backup is restored first. No client is started when the restore fails.
  if (!RestoreBackup(BackupPath(), ExecutablePath(), &error)) {
    End(RunOutcome::kFailed, reason + "; the old client could not be put back (" + error +
                                 "), so Zorbit was not started again.");
    return;
  }
  if (!RestartOldClient()) {
    End(RunOutcome::kFailed, reason + "; the old client was put back but could not be started again.");
    return;
  }
  End(RunOutcome::kFailed, reason + "; the old client was put back and started again.");
}

bool UpdateRun::Cancel() {
  if (ended_) return true;
  // Once the old client is being closed, the swap must finish, so cancelling is refused.
  if (swapping_) return false;
  End(RunOutcome::kFailed, "Cancelled; nothing was installed.");
  return true;
}

void UpdateRun::End(RunOutcome outcome, const std::string& message) {
  // The first End wins; later callbacks, timers or deferred calls change nothing.
  if (ended_) return;
  ended_ = true;
  stall_.stop();
  deadline_.stop();
  poll_.stop();
  give_up_.stop();
  // Clearing fetched_ makes any socket signals still queued do nothing.
  fetched_ = nullptr;
  if (socket_) socket_->abort();
  // An unplaced temporary download is removed, so a failed run leaves no "<name>.$$$" behind.
  temp_.Discard();
  Status(message);
  emit finished(outcome, message);
}

}  // namespace zorbitupdate

#include "moc_update_run.cpp"
