#pragma once
// Avatar pictures of other users: this client's Visagios ("visagio") and
// the Cheeta client's avatars ("cheeta_avs"), fetched in the background
// when a chat line names one that is not on disk, and drawn before the
// sender's lines.
//
// Bounded on every side: names must pass AvatarNameIsValid; a name on its
// way is not asked for again; at most kMaxInFlight names wait or run; a
// name whose server could not be reached is not tried again for
// kRetryAfterMs; a failed download leaves the empty marker name +
// ".jpg.$$$" so it is never asked for again while the marker exists. The
// picture is kept only from a complete 200 answer that decodes as a
// picture of at most kMaxAvatarSide pixels a side, written under ".$$$"
// and renamed into place. A Cheeta "301" names another picture, followed
// at most kMaxRedirects times and stored under the name asked for.
#include <QDeadlineTimer>
#include <QObject>
#include <QtGlobal>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "chat_text/speaker_record.h"
#include "platform/worker_jobs.h"
#include "web/web_services.h"

namespace zorbit::web {

struct WebProxy {
  std::string host;  // empty: no proxy
  quint16 port = 0;
};

// The worker's job and its outcome (callable without threads).
struct AvatarFetch {
  AvatarKind kind = AvatarKind::Visagio;
  std::string name;
  std::string folder;  // the kind's folder, without trailing "/"
  WebEndpoint server;
  WebProxy proxy;
  int connect_ms = 10000;
  int overall_ms = 20000;
};
enum class AvatarFetchOutcome { kStored, kFailed, kUnreachable, kCancelled };
AvatarFetchOutcome RunAvatarFetch(const AvatarFetch& fetch, const CancelToken& cancel);

// The request of one avatar picture.
std::string AvatarRequest(AvatarKind kind, const std::string& name, const WebEndpoint& server);
// The avatar a Cheeta "301" answer names: the text after "Avatar/" up to
// the next "." of the Location header, else of the body; empty when there
// is none or it is no valid avatar name.
std::string CheetaRedirectName(const std::string& location, const std::string& body);

// folder + "/" + name + ".jpg" decoded (size-bounded) into the display's
// name + ".bmp" when that is missing. True when the BMP is there after.
bool PrepareVisagio(const std::string& folder, const std::string& name);

class AvatarDownloads : public QObject, public AvatarRequests {
  Q_OBJECT
 public:
  static constexpr int kMaxInFlight = 64;
  static constexpr int kMaxRedirects = 2;
  static constexpr int kMaxAvatarSide = 1024;
  static constexpr int kRetryAfterMs = 60000;
  // Avatars are drawn at most this many pixels a side.
  static constexpr int kShownSide = 48;

  // `jobs` (the shared pool) must outlive this object.
  AvatarDownloads(WorkerJobs& jobs, std::string app_dir, WebServices services, QObject* parent = nullptr);
  ~AvatarDownloads() override;

  void RequestAvatar(AvatarKind kind, const std::string& name) override;

  // `app_dir` ends with "/".
  void SetAppDir(std::string app_dir) { app_dir_ = std::move(app_dir); }
  void SetServices(const WebServices& services);
  void SetProxy(WebProxy proxy) { proxy_ = std::move(proxy); }
  void SetTimeouts(int connect_ms, int overall_ms);

  // The RTF picture of an avatar file as the display names it
  // ("visagio/name", "cheeta_avs/name"); empty while there is none.
  std::string PictureRtf(const std::string& file);

  bool InFlight(AvatarKind kind, const std::string& name) const;
  bool Idle() const { return in_flight_.empty(); }
  // Requests that started a download since the start.
  int Started() const { return started_; }
  void CancelAll();

 signals:
  // "New Visagio Downloaded!" / "New Avatar Downloaded!"
  void status(const std::string& text);
  void avatarArrived(zorbit::AvatarKind kind, const std::string& name);

 private:
  using Key = std::pair<int, std::string>;
  std::string Folder(AvatarKind kind) const;
  void Finish(const Key& key, AvatarFetchOutcome outcome);

  WorkerJobs& jobs_;
  std::string app_dir_;
  WebEndpoint visagio_;
  WebEndpoint cheeta_;
  WebProxy proxy_;
  int connect_ms_ = 10000;
  int overall_ms_ = 20000;
  std::set<Key> in_flight_;
  std::map<Key, QDeadlineTimer> retry_after_;
  std::map<std::string, std::string> rtf_cache_;
  int started_ = 0;
};

}  // namespace zorbit::web
