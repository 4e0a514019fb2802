/*
 * Ties the peer features to the chat client. It owns the file share and drawing servers, registers
 * their commands, passes permission messages between PmPort and PeerAccess, and runs listing and
 * download jobs on jobs_ for the transfer window. Results reach the window only through signals,
 * while two 100 ms timers poll the counters shared with running jobs. Install fills in any folder
 * SetFolders left empty. Close cancels the jobs, stops both servers and removes the part files
 * this session started.
 */
#include "peer/subsystem/peer_subsystem.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>
#include <cstdio>

#include "platform/app_dir.h"
#include "presence/pm/pm_port.h"
#include "presence/pm/pm_rules.h"
#include "state/command_registry.h"
#include "state/settings_hub.h"

namespace zorbit {
namespace {

constexpr std::uint16_t kUsualSharePort = 8990;
constexpr std::uint16_t kUsualDrawingPort = 9999;

// Milliseconds on Qt's monotonic clock, used only for differences such as a download's elapsed
// time.
std::int64_t NowMs() { return QDeadlineTimer::current().deadline(); }

// Maps each outcome to its status line. idle_ms only enters the timeout text, where integer
// division turns 25500 into "25 seconds".
std::string FailureText(DownloadResult::Outcome outcome, int idle_ms = 20000) {
  switch (outcome) {
    case DownloadResult::kDone: return "File Succesfully Downloaded!";
    case DownloadResult::kBadName: return "Download Failed: the file name is not usable";
    case DownloadResult::kConnectFailed: return "Download Failed: could not connect";
    case DownloadResult::kRefused: return "Download Failed: the file was refused";
    case DownloadResult::kTruncated: return "Download Failed: the transfer was cut short";
    case DownloadResult::kBadHeader: return "Download Failed: the answer was not understood";
    case DownloadResult::kWriteFailed: return "Download Failed: the file could not be written";
    case DownloadResult::kTimedOut: return "Download Failed: no data for " + std::to_string(idle_ms / 1000) + " seconds";
    case DownloadResult::kCancelled: return "Download Cancelled";
    case DownloadResult::kTooBig: return "Download Refused: the file is larger than the free space in Downloads";
    case DownloadResult::kTooSlow: return "Download Failed: the transfer took too long";
  }
  // Reached only for a value outside the listed outcomes.
  return "Download Failed";
}

// An IPv4 address of this machine that is not loopback, when there is one.
std::string FirstLanAddress() {
  // The first match in Qt's address order wins.
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString().toStdString();
  return {};
}

// The status of a finished download; a refusal for want of space says
// how much was asked and how much is free.
std::string OutcomeText(const DownloadResult& result, int idle_ms) {
  // Only a refusal for space needs the sizes from the result; every other outcome uses its fixed
  // text.
  if (result.outcome != DownloadResult::kTooBig) return FailureText(result.outcome, idle_ms);
  return "Download Refused: the file is " + std::to_string(result.size) + " bytes, but Downloads has only " +
         std::to_string(result.free) + " bytes free";
}

}  // namespace

std::string LocalAddressList() {
  std::string out;
  int count = 0;
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
    // Loopback addresses are included, at most ten in all. Reaching the limit skips the remaining
    // addresses rather than leaving the loop.
    if (a.protocol() != QAbstractSocket::IPv4Protocol || count == 10) continue;
    if (count++ > 0) out += ", ";
    out += a.toString().toStdString();
  }
  return out;
}

PeerSubsystem::PeerSubsystem(SettingsHub& hub, PmPort& pms, const ServerConfig& servers, QObject* parent)
    : QObject(parent), hub_(hub), pms_(pms), servers_(servers) {
  // PeerAccess negotiates through this object's PeerAccessPorts side; the lambda gives it each
  // service's usual port constant.
  access_ = std::make_unique<PeerAccess>(static_cast<PeerAccessPorts&>(*this), [](PeerService s) {
    return s == PeerService::kFileShare ? kUsualSharePort : kUsualDrawingPort;
  });
  progress_timer_.setInterval(100);  // about ten progress updates a second
  connect(&progress_timer_, &QTimer::timeout, this, &PeerSubsystem::ShowProgress);
  // Polls the listing's progress at the same rate as downloads.
  list_timer_.setInterval(100);
  connect(&list_timer_, &QTimer::timeout, this, &PeerSubsystem::ShowListReading);
}

PeerSubsystem::~PeerSubsystem() { Close(); }

void PeerSubsystem::SetQueries(std::function<std::string()> own_id, std::function<std::string()> local_address,
                               std::function<bool(const std::string&)> is_friend,
                               std::function<bool(const std::string&)> is_ignored) {
  own_id_ = std::move(own_id);
  local_address_ = std::move(local_address);
  is_friend_ = std::move(is_friend);
  is_ignored_ = std::move(is_ignored);
}

void PeerSubsystem::SetFolders(std::string shared, std::string downloads) {
  shared_ = std::move(shared);
  downloads_ = std::move(downloads);
}

void PeerSubsystem::Install() {
  // The defaults under AppDir apply only to a folder that SetFolders left empty.
  if (shared_.empty()) shared_ = AppDir() + "/Shared";
  if (downloads_.empty()) downloads_ = AppDir() + "/Downloads";
  // PmPort is handed queries rather than values, so it reads the servers' state whenever it asks.
  pms_.SetPeerServiceQueries([this] { return fileShareOn(); }, [this] { return drawingOn(); });
}

void PeerSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"/ip", [this](const CommandCall&) { emit redLine("Your IP Addresses: " + LocalAddressList()); },
                CommandOutput::kShown});
  commands.Add({"enable fileshare", [this](const CommandCall& c) { SetFileShareOn(c.checked); }});
  commands.Add({"enable pictionary server", [this](const CommandCall& c) { SetDrawingOn(c.checked); }});
  commands.Add({"view shared files", [this](const CommandCall&) {
                  // Creates the folder before showing it, so the command works before anything has
                  // been shared or downloaded.
                  QDir().mkpath(QString::fromLocal8Bit(shared_.c_str()));
                  emit folderWanted(shared_);
                }});
  commands.Add({"view downloads directory", [this](const CommandCall&) {
                  QDir().mkpath(QString::fromLocal8Bit(downloads_.c_str()));
                  emit folderWanted(downloads_);
                }});
  commands.Add({"who's viewing", [this](const CommandCall&) { emit message("Next on the todo list..."); }});
  commands.Add({"file transfer", [this](const CommandCall& c) { OpenTransfer(c.args); }});
  commands.Add({"join pictionary", [this](const CommandCall& c) { JoinDrawing(c.args); }});
}

void PeerSubsystem::Close() {
  // Cancels jobs first and zeroes their ids, so Download and CancelDownload see nothing running.
  jobs_.CancelAll();
  download_job_ = 0;
  list_job_ = 0;
  progress_timer_.stop();
  list_timer_.stop();
  draw_client_.Disconnect();
  SetFileShareOn(false);
  SetDrawingOn(false);
  // Part files are removed last, after the jobs that write them have been cancelled.
  part_files_.RemoveAll();
}

// --- the servers ---------------------------------------------------------

bool PeerSubsystem::SetFileShareOn(bool on) {
  // Asking for the current state counts as success and changes nothing.
  if (on == fileShareOn()) return true;
  if (!on) {
    share_server_.reset();
    emit chatLine("Server Shut Down");
    return true;
  }
  // The new server is kept only once Start binds, so a failure leaves share_server_ as it was,
  // empty.
  auto server = std::make_unique<ShareServer>(shared_, AppDir() + "/FileServerlog.txt");
  connect(server.get(), &ShareServer::sending, this,
          [this](const std::string& path) { emit chatLine("Now Sending File " + path + ".."); });
  connect(server.get(), &ShareServer::sent, this,
          [this](const std::string& name) { emit chatLine("File " + name + " Has now been sent."); });
  if (!server->Start(servers_.file_share_port)) {
    emit message("Unable to Bind Socket");
    emit chatLine("Unable to Bind Socket: port " + std::to_string(servers_.file_share_port) + ": " + server->error());
    // Unticks the menu item so it matches a server that did not start.
    emit menuCheck("Enable FileShare", false);
    return false;
  }
  share_server_ = std::move(server);
  emit chatLine("Server Now Active On Port " + std::to_string(share_server_->port()));
  return true;
}

bool PeerSubsystem::SetDrawingOn(bool on) {
  if (on == drawingOn()) return true;
  if (!on) {
    draw_server_.reset();
    emit chatLine("Pictionary Server No Longer Active");
    return true;
  }
  auto server = std::make_unique<DrawServer>();
  // Same order as the file share: share_server_'s counterpart draw_server_ is set only after a
  // successful bind.
  if (!server->Start(servers_.drawing_port)) {
    emit message("BIND");
    emit chatLine("BIND: port " + std::to_string(servers_.drawing_port) + ": " + server->error());
    emit menuCheck("Enable Pictionary Server", false);
    return false;
  }
  draw_server_ = std::move(server);
  emit chatLine("Socket For Pictionary, Now Listening on port " + std::to_string(draw_server_->port()));
  return true;
}

// --- negotiation -----------------------------------------------------------

void PeerSubsystem::HandOff(int kind, const std::string& sender, const std::string& text) {
  const auto k = static_cast<PmHandOff>(kind);
  // Requests from ignored senders are dropped silently; answers to this client's own requests
  // still pass.
  if ((k == PmHandOff::kFtrRequest || k == PmHandOff::kPictRequest) && is_ignored_ && is_ignored_(sender)) return;
  // A kind outside the six cases does nothing.
  switch (static_cast<PmHandOff>(kind)) {
    case PmHandOff::kFtrOk: access_->AnswerArrived(PeerService::kFileShare, sender, text, true); break;
    case PmHandOff::kFtrFail: access_->AnswerArrived(PeerService::kFileShare, sender, text, false); break;
    case PmHandOff::kPictOk: access_->AnswerArrived(PeerService::kDrawing, sender, text, true); break;
    case PmHandOff::kPictFail: access_->AnswerArrived(PeerService::kDrawing, sender, text, false); break;
    case PmHandOff::kFtrRequest: access_->RequestArrived(PeerService::kFileShare, sender); break;
    case PmHandOff::kPictRequest: access_->RequestArrived(PeerService::kDrawing, sender); break;
  }
}

void PeerSubsystem::SendPm(const std::string& to, const std::string& text) { pms_.SendPm(to, OwnId(), text); }

bool PeerSubsystem::AutoAllowed(const std::string& sender) {
  return hub_.settings().autoAllowFriendsAccess && is_friend_ && is_friend_(sender);
}

std::string PeerSubsystem::OfferedAddress(PeerService service) {
  std::string host = servers_.offered_address;
  // Tries in order: the configured address, then the local_address query, then the first LAN IPv4,
  // and loopback as the last resort.
  if (host.empty() && local_address_) host = local_address_();
  if (host.empty()) host = FirstLanAddress();
  if (host.empty()) host = "127.0.0.1";
  return service == PeerService::kFileShare ? OfferedAddressText(host, fileSharePort(), kUsualSharePort)
                                            : OfferedAddressText(host, drawingPort(), kUsualDrawingPort);
}

void PeerSubsystem::AskPermission(PeerService service, const std::string& sender) {
  std::string question = "Do you give permission to " + sender;
  if (service == PeerService::kFileShare) {
    question += " To access your files?";
  } else if (hub_.settings().mode == ConnectionMode::kDhtml) {
    question += " To access your Pictionary Server?";
  } else {
    question += " To access your your pictionary server?";
  }
  emit permissionAsked(static_cast<int>(service), sender, question);
}

void PeerSubsystem::Granted(PeerService service, const std::string& owner, const PeerEndpoint& where) {
  if (service == PeerService::kFileShare) {
    // The transfer window follows whoever granted access, even if that differs from the user it
    // was opened for.
    if (owner != transfer_user_) transfer_user_ = owner;
    remote_ = where;
    emit transferWindowWanted("FileTransfer Status For: " + owner, true);
    emit transferStatus("Access Granted, You may now request a share listing.");
    emit transferButtons(false, true, false, false);
    return;
  }
  drawing_remote_ = where;
  emit drawingWindowWanted();
  // The drawing connection is made at once only in kDhtml mode; in other modes only the window
  // opens.
  if (hub_.settings().mode == ConnectionMode::kDhtml) AttemptDrawingConnection();
}

void PeerSubsystem::Refused(PeerService service, const std::string&) {
  if (service == PeerService::kFileShare) {
    emit transferStatus("Failed To Get Access");
    emit transferWindowWanted("", false);
    return;
  }
  emit message("Permission Denied to access Their Pictionary Server :(");
}

// --- the transfer window --------------------------------------------------

void PeerSubsystem::OpenTransfer(const std::string& user) {
  if (user.empty()) return;
  transfer_user_ = user;
  // Creates the downloads folder up front, so the path shown as "Saving To" exists.
  QDir().mkpath(QString::fromLocal8Bit(downloads_.c_str()));
  emit transferWindowWanted("FileTransfer Status For: " + user, true);
  emit transferStatus("Saving To: " + downloads_);
  emit transferButtons(true, false, false, false);
}

void PeerSubsystem::RequestShareAccess() {
  if (transfer_user_.empty()) return;
  emit transferStatus("Requesting IP address...");
  access_->Request(PeerService::kFileShare, transfer_user_, OwnId());
}

void PeerSubsystem::RequestList(const std::string& manual) {
  if (!manual.empty()) {
    // A manually typed address is wrapped as a grant answer, so the same parser reads it with the
    // usual share port passed along.
    const auto where = ParseGrantAddress("<FTR OK: " + manual + ">", kUsualSharePort);
    if (!where) {
      emit transferStatus("Error Connecting To Remote Machine: no usable address");
      return;
    }
    remote_ = *where;
  }
  // With no manual address and no grant yet, there is nobody to contact.
  if (remote_.host.empty()) return;
  // A listing already running is cancelled, so only the newest request fills listing_.
  jobs_.Cancel(list_job_);
  listing_.clear();
  emit listingChanged();
  emit transferStatus("Contact Made!");
  // Each request gets a fresh counter; the job is handed it, and ShowListReading compares it with
  // list_seen_.
  list_received_ = std::make_shared<std::atomic<std::int64_t>>(0);
  list_seen_ = 0;
  list_timer_.start();
  list_job_ = jobs_.Start(ShareListJob{remote_.host, remote_.port, 20000, list_received_}, &FetchShareList,
                          [this](JobOutcome<ShareListResult> out) {
                            // Runs on completion. The id is cleared and the timer stopped before
                            // anything is shown.
                            list_job_ = 0;
                            list_timer_.stop();
                            // One last check catches bytes counted after the timer's final tick.
                            ShowListReading();
                            if (!out.ok() || !out.result.ok) {
                              // A failure of the job itself (out.error) and a failure inside the
                              // listing (result.error) get the same status prefix.
                              emit transferStatus("Error Connecting To Remote Machine: " +
                                                  (out.ok() ? out.result.error : out.error));
                              return;
                            }
                            listing_ = std::move(out.result.names);
                            emit listingChanged();
                            emit transferStatus("Finished Reading In FileShare Data!");
                            emit transferButtons(false, true, true, false);
                          });
}

// "Reading In FileShare Data..." whenever more of the listing has arrived.
void PeerSubsystem::ShowListReading() {
  // Stays silent until the counter has moved past what was last shown.
  if (!list_received_ || *list_received_ <= list_seen_) return;
  list_seen_ = *list_received_;
  emit transferStatus("Reading In FileShare Data...");
}

void PeerSubsystem::Download(const std::string& listed) {
  // One download at a time: while download_job_ is set, further requests are ignored.
  if (listed.empty() || remote_.host.empty() || download_job_) return;
  download_name_ = listed;
  // The part path is recorded before the job starts, so Close can remove it however the job ends.
  part_files_.Started(PartPathFor(downloads_, listed));
  // Each download gets its own progress object, so updates from an earlier job cannot reach this
  // one's display.
  progress_ = std::make_shared<DownloadProgress>();
  told_connected_ = false;
  // Start time for the transfer rate shown by ShowProgress.
  download_started_ms_ = NowMs();
  emit transferStatus("Attempting to download " + listed);
  emit transferButtons(false, true, false, true);
  emit transferProgress(0, 0, "");
  progress_timer_.start();
  DownloadJob job{remote_.host, remote_.port, listed, downloads_, progress_, download_idle_ms_, download_deadline_};
  // The job gets copies of the host, port, name, folder and limits, so later changes to remote_ do
  // not redirect a running download.
  download_job_ = jobs_.Start(std::move(job), &DownloadSharedFile, [this](JobOutcome<DownloadResult> out) {
    download_job_ = 0;
    progress_timer_.stop();
    ShowProgress();
    const bool ok = out.ok() && out.result.outcome == DownloadResult::kDone;
    // On success the saved path and its ".$$$" name leave the part set, so RemoveAll will not
    // delete the finished file.
    if (ok) part_files_.Finished(out.result.path);
    // A job-level failure shows its error text; otherwise the download's outcome picks the text.
    const std::string text = out.ok() ? OutcomeText(out.result, download_idle_ms_) : "Download Failed: " + out.error;
    emit transferStatus(text);
    emit transferButtons(false, true, true, false);
    emit downloadFinished(ok, text);
  });
}

void PeerSubsystem::CancelDownload() {
  // Does nothing when no download is running.
  if (!download_job_) return;
  jobs_.Cancel(download_job_);
  // Zeroing the id lets a new download start at once; the part file stays recorded until Close.
  download_job_ = 0;
  progress_timer_.stop();
  emit transferStatus(FailureText(DownloadResult::kCancelled));
  emit transferButtons(false, true, true, false);
  emit downloadFinished(false, FailureText(DownloadResult::kCancelled));
}

void PeerSubsystem::ShowProgress() {
  // Nothing to show before the first download.
  if (!progress_) return;
  if (progress_->connected && !told_connected_) {
    told_connected_ = true;
    emit transferStatus("Connected attempting to download " + download_name_);
  }
  const std::int64_t received = progress_->received.load();
  const std::int64_t size = progress_->size.load();
  // With a negative size only the connected line can change; the bar and the rate wait.
  if (size < 0) return;
  const ProgressBarScale bar =
      ScaleProgress(static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(std::max<std::int64_t>(0, received)));
  // Elapsed time counts as at least one second, so early rates stay sane. For example, 512000
  // bytes after 0.4 s shows 500.00K/s.
  const double seconds = std::max<double>(1.0, static_cast<double>(NowMs() - download_started_ms_) / 1000.0);
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.2f", static_cast<double>(received) / seconds / 1024.0);
  emit transferProgress(bar.maximum, bar.position,
                        "Downloaded: " + std::to_string(received) + " of " + std::to_string(size) + " " + rate + "K/s");
}

// --- the drawing game --------------------------------------------------------

void PeerSubsystem::JoinDrawing(const std::string& user) {
  // An empty user name asks for nothing.
  if (user.empty()) return;
  emit statusText("Requesting Pictionary IP, Please Wait...");
  access_->Request(PeerService::kDrawing, user, OwnId());
}

void PeerSubsystem::AttemptDrawingConnection() {
  // No grant has given an address yet, so there is nothing to connect to.
  if (drawing_remote_.host.empty()) return;
  draw_client_.Connect(drawing_remote_.host, drawing_remote_.port, OwnId());
}

}  // namespace zorbit

#include "moc_peer_subsystem.cpp"
