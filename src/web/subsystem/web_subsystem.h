#pragma once
// The web look-ups, profiles, profile pictures and avatars as a subsystem
// of the running client. It registers the look-up commands, hands the
// decoder its avatar downloads through an incoming-chain link, and runs
// every fetch on one pool of worker jobs (at most kMaxFetches at once).
// Results leave as signals: lines for the "Search Results" window, lines
// shown in the chat display or posted to the room, status texts, and the
// files the profile viewer and the picture viewer show.
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/worker_jobs.h"
#include "web/address_conversion.h"
#include "web/avatars.h"
#include "web/lookups.h"
#include "web/profiles.h"
#include "web/web_services.h"

namespace zorbit {

class CommandRegistry;
class IncomingLineChain;
class SettingsHub;

class WebSubsystem : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxFetches = 8;
  // The bulk profile-picture run keeps at most this many fetches open.
  static constexpr int kMaxRunFetches = 5;

  explicit WebSubsystem(SettingsHub& hub, web::WebServices services = web::LoadWebServices(),
                        QObject* parent = nullptr);
  ~WebSubsystem() override;

  // The chain link that hands the decoder the avatar downloads.
  void Install(IncomingLineChain& chain);
  void RegisterCommands(CommandRegistry& commands);
  // The program is ending: running fetches are cancelled, nothing more is
  // reported.
  void Close();

  void StartLookup(const web::Lookup& lookup);
  void ConvertAddresses(const std::string& text);
  // Mode 0 shows the profile in the viewer; mode 1 fetches its picture.
  void FetchProfile(const std::string& id, int mode);
  // The summary line for "Search Results", or in its second form only the
  // picture address ("Profile Picture: " / "No Picture Found for ").
  enum class SummaryForm { kInfo, kPicture };
  void FetchProfileSummary(const std::string& id, SummaryForm form = SummaryForm::kInfo);
  // "View Adult Profile": the whole profile page, not cut, in the viewer.
  void ViewAdultProfile(const std::string& id);
  // "/browse": the page at `address` ("http://" may be left out) in the
  // profile viewer.
  void Browse(const std::string& address);
  // "Auto Retrieve": while on, a user entering the room has the profile
  // picture fetched (as "/profile pic>").
  void SetAutoRetrieve(bool on) { auto_retrieve_ = on; }
  bool autoRetrieve() const { return auto_retrieve_; }
  void UserEntered(const std::string& id);
  // "Select Visagio": the chosen picture file's name without extension
  // becomes the own Visagio (a valid avatar name only), its JPEG in
  // "visagio" is prepared for the display, and ownVisagioChosen tells the
  // own user record. False when the name cannot be an avatar name.
  bool SelectVisagio(const std::string& file);

  // The end of every typed line: "Search Results" gets an empty line that
  // separates successive results.
  void CommandLineEnded() { emit resultSeparator(); }
  // A picture address clicked in the chat display: into "Cache", then the
  // viewer.
  void FetchImage(const std::string& url);

  // "User ID Check": the verdict comes as idCheckStatus.
  void CheckId(const std::string& id);

  // The bulk profile-picture run over `users` (last first).
  void StartPictureRun(std::vector<std::string> users);
  // One tick of the one-second timer: starts fetches while fewer than
  // kMaxRunFetches are open.
  void TickPictureRun();
  // The open fetches of the run; -1 when no run is active. Once nothing is
  // open and no user waits it says 0 one last time and the run ends.
  int TakeRunCount();
  bool PictureRunWaiting() const { return !run_users_.empty(); }

  void SetTimeouts(int connect_ms, int overall_ms);
  void SetResolver(web::HostResolver resolver) { resolver_ = std::move(resolver); }
  void SetServices(const web::WebServices& services);
  const web::WebServices& services() const { return services_; }
  web::AvatarDownloads& avatars() { return *avatars_; }
  WorkerJobs& jobs() { return *jobs_; }
  bool Idle() const { return jobs_->Idle(); }
  // The folders, relative to the program folder.
  std::string Folder(const char* name) const;

 signals:
  // A result for the "Search Results" window (shown first).
  void resultLine(const std::string& text);
  void resultSeparator();
  void ownVisagioChosen(const std::string& name);
  // The public-address look-up found this IPv4 address.
  void publicAddressFound(const std::string& address);
  // Shown in the chat display / posted to the room.
  void chatLine(const std::string& text);
  void post(const std::string& text);
  void statusText(const std::string& text);
  // A profile page saved as `path`, for the profile viewer.
  void profileReady(const std::string& path);
  // A picture saved as `path`, for the picture viewer.
  void pictureReady(const std::string& path);
  // The "User ID Check" window's status text.
  void idCheckStatus(const std::string& text);

 private:
  void ApplySettings();
  void FetchPicture(const std::string& id, const std::string& address, std::uint64_t ticket);
  void Uncount(std::uint64_t ticket);
  // The fetch of a user's profile page, with the login cookie.
  web::PageFetch ProfileFetch(const std::string& id) const;
  // Saves a page for the profile viewer (one file per fetch) and shows it.
  void ShowProfilePage(const std::string& page);
  std::uint64_t Count();
  std::string OwnId() const;
  // A fetch's answer bytes shown in the status line while they arrive:
  // `text` makes the line from the count. Returns the counter to give the
  // fetch; EndProgress shows the last count and stops watching it.
  web::ReceivedBytes WatchProgress(std::function<std::string(std::size_t)> text);
  void EndProgress(const web::ReceivedBytes& received);
  void ShowProgress();

  SettingsHub& hub_;
  web::WebServices services_;
  std::unique_ptr<WorkerJobs> jobs_;
  std::unique_ptr<web::AvatarDownloads> avatars_;
  web::HostResolver resolver_ = &web::ResolveIpv4;
  int connect_ms_ = 10000;
  int overall_ms_ = 20000;
  std::uint64_t next_ticket_ = 1;
  std::uint64_t next_page_ = 1;
  std::set<std::uint64_t> open_run_fetches_;
  std::vector<std::string> run_users_;
  bool run_active_ = false;
  bool closed_ = false;
  bool auto_retrieve_ = false;
  struct Progress {
    web::ReceivedBytes received;
    std::size_t shown = 0;
    std::function<std::string(std::size_t)> text;
  };
  std::vector<Progress> progress_;
  QTimer progress_timer_;
};

}  // namespace zorbit
