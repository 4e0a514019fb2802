#include "update_run.h"

#include <QCryptographicHash>
#include <QHostInfo>
#include <QProcess>

#include <cstdio>
#include <filesystem>

namespace zorbitupdate {
namespace {

constexpr int kPollMs = 50;
constexpr int kAnswerWaitMs = 3000;

std::string HostValue(const QHostAddress& address, quint16 port) {
  std::string host = address.toString().toStdString();
  if (address.protocol() == QAbstractSocket::IPv6Protocol) host = "[" + host + "]";
  return port == 80 ? host : host + ":" + std::to_string(port);
}

}  // namespace

UpdateRun::UpdateRun(UpdateSetup setup, UpdaterView& view, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), view_(view) {
  stall_.setSingleShot(true);
  give_up_.setSingleShot(true);
  connect(&stall_, &QTimer::timeout, this, [this] {
    // End first: the abort below must not read as the server's close.
    if (reader_ && reader_->state() == AnswerState::kNeedsMore) {
      End(RunOutcome::kFailed, "The server stopped sending; nothing was installed.");
    }
  });
}

UpdateRun::~UpdateRun() {
  if (lookup_id_ >= 0) QHostInfo::abortHostLookup(lookup_id_);
}

void UpdateRun::Status(const std::string& text) {
  view_.SetStatus(text);
  std::fprintf(stderr, "zorbitupdate: %s\n", text.c_str());
}

void UpdateRun::Start() {
  beacon_ = BeaconName(setup_.program_folder);
  // One run per program folder: two would write the same temporary file.
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(setup_.program_folder + ".zorbitupdate.lock"));
  if (!lock_->tryLock(0)) {
    lock_.reset();
    End(RunOutcome::kUpToDate, "Another update is already running.");
    return;
  }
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
  QHostAddress literal;
  if (literal.setAddress(QString::fromStdString(setup_.source.host))) {
    Resolved(literal);
    return;
  }
  lookup_id_ = QHostInfo::lookupHost(QString::fromStdString(setup_.source.host), this, [this](const QHostInfo& info) {
    lookup_id_ = -1;
    for (const QHostAddress& a : info.addresses()) {
      if (a.protocol() == QAbstractSocket::IPv4Protocol) return Resolved(a);
    }
    if (!info.addresses().isEmpty()) return Resolved(info.addresses().front());
    End(RunOutcome::kFailed, "Could Not Resolve Name...");
  });
}

void UpdateRun::Resolved(const QHostAddress& address) {
  address_ = address;
  if (!named_target_.empty()) {
    if (!temp_.Open(setup_.data_folder + named_target_ + ".$$$")) {
      End(RunOutcome::kFailed, "\"" + named_target_ + ".$$$\" could not be written.");
      return;
    }
    Fetch(EncodePath(named_target_), kMaxExecutableBytes, [this](std::string_view b) { return temp_.Write(b); },
          [this] { NamedFileArrived(); });
    return;
  }
  Fetch(ClientExecutableName() + ".sig", kMaxNoteBytes,
        [this](std::string_view b) {
          note_text_.append(b);
          return true;
        },
        [this] { NoteArrived(); });
}

void UpdateRun::Fetch(const std::string& name, std::uint64_t max_body, Sink sink, std::function<void()> done) {
  fetched_ = std::move(done);
  const bool counted = max_body > kMaxNoteBytes;
  reader_ = std::make_unique<AnswerReader>(
      [this, sink = std::move(sink), counted](std::string_view bytes) {
        if (!sink(bytes)) return false;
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
  const auto finish = [this] {
    if (!fetched_) return;
    stall_.stop();
    auto done = std::move(fetched_);
    fetched_ = nullptr;
    done();
  };
  const auto read = [this, socket, stall_ms, finish] {
    if (!fetched_) return;
    stall_.start(stall_ms);
    while (socket->bytesAvailable() > 0 && reader_->state() == AnswerState::kNeedsMore) {
      const QByteArray bytes = socket->read(256 * 1024);
      const bool had_head = reader_->head_done();
      reader_->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      if (!had_head && reader_->head_done() && reader_->state() == AnswerState::kNeedsMore) Status("Connected..");
    }
    if (reader_->state() == AnswerState::kFailed) {
      socket->abort();
      finish();
    }
  };
  connect(socket, &QTcpSocket::connected, this, [socket, name, this] {
    const std::string request = DownloadRequest(setup_.source.folder + name, HostValue(address_, setup_.source.port));
    socket->write(request.data(), static_cast<qint64>(request.size()));
  });
  connect(socket, &QTcpSocket::readyRead, this, read);
  connect(socket, &QTcpSocket::disconnected, this, [this, read, finish] {
    read();
    if (!fetched_) return;
    reader_->Finish();
    finish();
  });
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::RemoteHostClosedError || !fetched_) return;  // handled as a close
    socket->abort();
    End(RunOutcome::kFailed, "Could not reach the update server: " + socket->errorString().toStdString());
  });
  stall_.start(stall_ms);
  socket->connectToHost(address_, setup_.source.port);
}

void UpdateRun::NoteArrived() {
  if (reader_->state() != AnswerState::kComplete) {
    End(RunOutcome::kFailed, "The release note could not be fetched: " + reader_->error());
    return;
  }
  const std::optional<ReleaseNote> note = ReadReleaseNote(note_text_);
  if (!note) {
    End(RunOutcome::kFailed, "The release note is unreadable; nothing was installed.");
    return;
  }
  if (!VerifySignature(setup_.public_key, SignedText(ClientExecutableName(), *note), note->signature)) {
    End(RunOutcome::kFailed, "The release note's signature is not valid; nothing was installed.");
    return;
  }
  const std::optional<double> running = BuildNumber(client_.build);
  const std::optional<double> offered = BuildNumber(note->build);
  if (!running) {
    End(RunOutcome::kFailed, "The running client's build is unreadable; nothing was installed.");
    return;
  }
  if (*offered <= *running) {
    End(RunOutcome::kUpToDate, "Zorbit is up to date (build " + client_.build + ").");
    return;
  }
  note_ = *note;
  if (!temp_.Open(ExecutablePath() + ".$$$")) {
    End(RunOutcome::kFailed, "The download could not be written beside the client.");
    return;
  }
  hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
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
  swapping_ = true;
  if (!AskClientToClose(beacon_, kAnswerWaitMs) && !ProcessEnded(client_.pid)) {
    End(RunOutcome::kFailed, "Zorbit could not be asked to close; the update was not installed.");
    return;
  }
  Status("Closing Zorbit..");
  WaitForOldClient();
}

void UpdateRun::WaitForOldClient() {
  disconnect(&poll_, nullptr, this, nullptr);
  disconnect(&give_up_, nullptr, this, nullptr);
  connect(&poll_, &QTimer::timeout, this, [this] {
    if (!ProcessEnded(client_.pid)) return;
    poll_.stop();
    give_up_.stop();
    SwapAndRestart();
  });
  connect(&give_up_, &QTimer::timeout, this, [this] {
    poll_.stop();
    End(RunOutcome::kFailed, "Zorbit did not close; the update was not installed.");
  });
  poll_.start(kPollMs);
  give_up_.start(setup_.client_wait_ms);
}

void UpdateRun::RestartOldClient() { QProcess::startDetached(QString::fromStdString(ExecutablePath()), {}); }

void UpdateRun::SwapAndRestart() {
  std::string error;
  if (!ReplaceFile(temp_.path(), ExecutablePath(), BackupPath(), &error)) {
    RestartOldClient();
    End(RunOutcome::kFailed, error + " Zorbit was started again.");
    return;
  }
  temp_.Keep();
  Status("Starting Zorbit..");
  if (!QProcess::startDetached(QString::fromStdString(ExecutablePath()), {},
                               QString::fromStdString(setup_.program_folder), &new_pid_)) {
    RestoreBackup(BackupPath(), ExecutablePath());
    RestartOldClient();
    End(RunOutcome::kFailed, "The new build could not be started; the old client was put back and started again.");
    return;
  }
  WaitForNewClient();
}

void UpdateRun::WaitForNewClient() {
  disconnect(&poll_, nullptr, this, nullptr);
  disconnect(&give_up_, nullptr, this, nullptr);
  connect(&poll_, &QTimer::timeout, this, [this] {
    const std::optional<RunningClient> client = AskRunningClient(beacon_, 500);
    if (!client || client->build != note_.build) return;
    poll_.stop();
    give_up_.stop();
    std::error_code ec;
    std::filesystem::remove(BackupPath(), ec);
    End(RunOutcome::kInstalled, "Zorbit is updated to build " + note_.build + ".");
  });
  connect(&give_up_, &QTimer::timeout, this, [this] {
    poll_.stop();
    if (new_pid_ > 0 && !ProcessEnded(new_pid_)) EndProcess(new_pid_);
    RestoreBackup(BackupPath(), ExecutablePath());
    RestartOldClient();
    End(RunOutcome::kFailed, "The new build did not start; the old client was put back and started again.");
  });
  poll_.start(250);
  give_up_.start(setup_.client_wait_ms);
}

void UpdateRun::NamedFileArrived() {
  if (reader_->state() != AnswerState::kComplete) {
    End(RunOutcome::kFailed, reader_->error() + " \"" + named_target_ + "\" was left as it was.");
    return;
  }
  const std::string target = setup_.data_folder + named_target_;
  std::string error;
  if (!temp_.Finish(FileModeOr(target, 0644)) || !ReplaceFile(temp_.path(), target, "", &error)) {
    End(RunOutcome::kFailed, "\"" + named_target_ + "\" could not be replaced. " + error);
    return;
  }
  temp_.Keep();
  End(RunOutcome::kInstalled, "Downloaded..");
}

bool UpdateRun::Cancel() {
  if (ended_) return true;
  if (swapping_) return false;
  End(RunOutcome::kFailed, "Cancelled; nothing was installed.");
  return true;
}

void UpdateRun::End(RunOutcome outcome, const std::string& message) {
  if (ended_) return;
  ended_ = true;
  stall_.stop();
  poll_.stop();
  give_up_.stop();
  fetched_ = nullptr;
  if (socket_) socket_->abort();
  temp_.Discard();
  Status(message);
  emit finished(outcome, message);
}

}  // namespace zorbitupdate

#include "moc_update_run.cpp"
