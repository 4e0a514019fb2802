#pragma once
// The file share and the drawing game as a subsystem of the running
// client: the two servers (each on its own thread), the access
// negotiation carried by private messages, the share list and downloads as
// worker jobs with a progress timer, and the drawing client. Windows bind
// to its signals (shell/ui/peer_binding.cpp).
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "peer/draw_client.h"
#include "peer/draw_server.h"
#include "peer/peer_access.h"
#include "peer/share_client.h"
#include "peer/share_part_files.h"
#include "peer/share_server.h"
#include "platform/worker_jobs.h"
#include "protocol/connection/server_config.h"

namespace zorbit {

class CommandRegistry;
class PmPort;
class SettingsHub;

// The machine's IPv4 addresses, at most 10, joined with ", ".
std::string LocalAddressList();

class PeerSubsystem : public QObject, private PeerAccessPorts {
  Q_OBJECT
 public:
  PeerSubsystem(SettingsHub& hub, PmPort& pms, const ServerConfig& servers, QObject* parent = nullptr);
  ~PeerSubsystem() override;

  // Answers the PM rules' "is it on" questions.
  void Install();
  // A PM the PM rules hand off to the file share or the drawing game.
  void HandOff(int kind, const std::string& sender, const std::string& text);
  // "/ip", "enable fileshare", "enable pictionary server" (check items), "view
  // shared files", "view downloads directory", "who's viewing", "file
  // transfer" and "join pictionary" (args: the user).
  void RegisterCommands(CommandRegistry& commands);
  // The own id and the local address of the chat connection (the address
  // that reaches the peer's network).
  // Requests from ignored users are dropped without a question.
  void SetQueries(std::function<std::string()> own_id, std::function<std::string()> local_address,
                  std::function<bool(const std::string&)> is_friend,
                  std::function<bool(const std::string&)> is_ignored);
  // The folders served and written ("Shared" and "Downloads" in the
  // program folder unless set).
  void SetFolders(std::string shared, std::string downloads);
  // The ports the servers listen on from their next start (0: any free
  // port; the grant then names it), in place of config.ini's.
  void SetPorts(quint16 file_share, quint16 drawing) {
    servers_.file_share_port = file_share;
    servers_.drawing_port = drawing;
  }
  // Stops the servers, the downloads and the drawing client, and removes
  // the partial files its downloads left (only those: never by pattern).
  void Close();
  // The downloads' idle time-out and overall deadline (tests shorten them).
  void SetDownloadLimits(int idle_ms, const DownloadDeadline& deadline) {
    download_idle_ms_ = idle_ms;
    download_deadline_ = deadline;
  }

  // The address offered with grants in place of the local one (config.ini
  // [Servers] OfferedAddress, or set for the rest of the run, as by the
  // public-address look-up); empty: the local address.
  const std::string& globalAddress() const { return servers_.offered_address; }
  void SetGlobalAddress(const std::string& address) { servers_.offered_address = address; }

  // --- the servers ---
  bool SetFileShareOn(bool on);
  bool SetDrawingOn(bool on);
  bool fileShareOn() const { return share_server_ != nullptr; }
  bool drawingOn() const { return draw_server_ != nullptr; }
  quint16 fileSharePort() const { return share_server_ ? share_server_->port() : 0; }
  quint16 drawingPort() const { return draw_server_ ? draw_server_->port() : 0; }

  // --- the transfer window ("FileTransfer Status For:") ---
  void OpenTransfer(const std::string& user);
  void RequestShareAccess();
  // "Get Users FileShare List"; `manual` is the override field ("" none).
  void RequestList(const std::string& manual = {});
  void Download(const std::string& listed);
  void CancelDownload();
  const std::string& transferUser() const { return transfer_user_; }
  const std::vector<std::string>& listing() const { return listing_; }
  const PeerEndpoint& remote() const { return remote_; }
  const std::string& downloadsFolder() const { return downloads_; }

  // --- the drawing game ---
  void JoinDrawing(const std::string& user);
  void AttemptDrawingConnection();
  DrawClient& drawClient() { return draw_client_; }
  PeerAccess& access() { return *access_; }

 signals:
  void chatLine(const std::string& text);
  // A line in red ("/ip").
  void redLine(const std::string& text);
  void statusText(const std::string& text);
  void message(const std::string& text);
  // A yes/no question for the user; the answer goes to access().Answer.
  void permissionAsked(int service, const std::string& sender, const std::string& question);
  void transferWindowWanted(const std::string& caption, bool show);
  void transferStatus(const std::string& text);
  void transferButtons(bool request, bool list, bool download, bool cancel);
  void listingChanged();
  // Progress bar maximum and position, and the statistics line.
  void transferProgress(int maximum, int position, const std::string& stats);
  void downloadFinished(bool ok, const std::string& text);
  void drawingWindowWanted();
  void folderWanted(const std::string& path);
  void menuCheck(const std::string& caption, bool on);

 private:
  // PeerAccessPorts.
  void SendPm(const std::string& to, const std::string& text) override;
  bool AutoAllowed(const std::string& sender) override;
  std::string OfferedAddress(PeerService service) override;
  void AskPermission(PeerService service, const std::string& sender) override;
  void Granted(PeerService service, const std::string& owner, const PeerEndpoint& where) override;
  void Refused(PeerService service, const std::string& owner) override;

  void ShowProgress();
  void ShowListReading();
  std::string OwnId() const { return own_id_ ? own_id_() : std::string(); }

  SettingsHub& hub_;
  PmPort& pms_;
  ServerConfig servers_;
  std::function<std::string()> own_id_;
  std::function<std::string()> local_address_;
  std::function<bool(const std::string&)> is_friend_;
  std::function<bool(const std::string&)> is_ignored_;
  std::string shared_;
  std::string downloads_;
  std::unique_ptr<PeerAccess> access_;
  std::unique_ptr<ShareServer> share_server_;
  std::unique_ptr<DrawServer> draw_server_;
  WorkerJobs jobs_{2};
  std::string transfer_user_;
  PeerEndpoint remote_;
  std::vector<std::string> listing_;
  WorkerJobs::JobId list_job_ = 0;
  WorkerJobs::JobId download_job_ = 0;
  std::shared_ptr<DownloadProgress> progress_;
  bool told_connected_ = false;  // "Connected attempting to download " shown
  // The listing's bytes so far (written by its job) and those already told.
  std::shared_ptr<std::atomic<std::int64_t>> list_received_;
  std::int64_t list_seen_ = 0;
  QTimer list_timer_;
  std::string download_name_;
  int download_idle_ms_ = 20000;
  DownloadDeadline download_deadline_;
  SharePartFiles part_files_;
  QTimer progress_timer_;
  std::int64_t download_started_ms_ = 0;
  PeerEndpoint drawing_remote_;
  DrawClient draw_client_;
};

}  // namespace zorbit
