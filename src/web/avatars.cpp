/*
 * Downloads avatar pictures in the background and turns stored ones into RTF for the chat display.
 * RequestAvatar filters each request by name, in-flight set, slot limit, retry deadline and files
 * on disk, then hands an AvatarFetch to the worker pool. RunAvatarFetch does the HTTP exchange,
 * follows Cheeta redirects and stores the JPEG with a BMP beside it, or else leaves a failure
 * marker. Finish receives the outcome and clears the in-flight entry. It then either drops the
 * cached RTF and announces the picture, or sets a retry deadline.
 */
#include "web/avatars.h"

#include <QImage>

#include <filesystem>

#include "chat_text/smileys/smiley_pictures.h"
#include "chat_text/text_helpers.h"
#include "platform/http/http_fetch.h"
#include "web/picture_files.h"
#include "web/web_text.h"

namespace zorbit::web {
namespace {

constexpr std::size_t kMaxAvatarBytes = 512 * 1024;
// When the RTF cache reaches this many entries, it is emptied all at once.
constexpr std::size_t kMaxRtfCache = 256;

// The kind's name as stored: Visagio names in lower case.
std::string NameOf(AvatarKind kind, const std::string& name) {
  return kind == AvatarKind::Visagio ? LowerAscii(name) : name;
}

// Writes the picture as the display's BMP beside the JPEG (".$$$", then
// renamed).
bool SaveBitmap(const QImage& image, const std::string& bmp_path) {
  const std::string partial = bmp_path + kPartialSuffix;
  // The BMP is written under the partial name first and then renamed, so the final path only ever
  // names a completely written file.
  if (!image.save(QString::fromStdString(partial), "BMP")) return false;
  std::error_code ec;
  std::filesystem::rename(partial, bmp_path, ec);
  if (ec) std::filesystem::remove(partial, ec);
  return !ec;
}

}  // namespace

bool PrepareVisagio(const std::string& folder, const std::string& name) {
  const std::string bmp = PathInFolder(folder, name + ".bmp");
  const std::string jpg = PathInFolder(folder, name + ".jpg");
  if (bmp.empty() || jpg.empty()) return false;
  // An existing BMP counts as ready without the JPEG being looked at.
  if (FileExists(bmp)) return true;
  if (!FileExists(jpg)) return false;
  const QImage image = LoadBounded(jpg, AvatarDownloads::kMaxAvatarSide);
  return !image.isNull() && SaveBitmap(image, bmp);
}

std::string AvatarRequest(AvatarKind kind, const std::string& name, const WebEndpoint& server) {
  if (kind == AvatarKind::Visagio) {
    return "GET /~zorbit/visagio_pgg/avas/" + name + ".jpg HTTP/1.0\r\nHost: " + HostLine(server) + "\r\n\r\n";
  }
  return "GET /avatar/" + name +
         ".jpg HTTP/1.0\r\nAccept: image/jpeg, */*\r\nAccept-Language: en-us\r\n"
         "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\nHost: " +
         HostLine(server) + "\r\nConnection: Close\r\n\r\n";
}

std::string CheetaRedirectName(const std::string& location, const std::string& body) {
  // The Location header is searched first, and the body only when the header has no "Avatar/"
  // followed by a dot. For example, ".../Avatar/abc.jpg" gives "abc". A name that is found but
  // invalid ends the search with an empty result.
  for (const std::string* text : {&location, &body}) {
    const std::size_t at = FindNoCase(*text, "Avatar/");
    if (at == std::string::npos) continue;
    const std::size_t from = at + 7;
    const std::size_t dot = text->find('.', from);
    if (dot == std::string::npos) continue;
    const std::string name = text->substr(from, dot - from);
    return AvatarNameIsValid(name) ? name : std::string();
  }
  return {};
}

AvatarFetchOutcome RunAvatarFetch(const AvatarFetch& fetch, const CancelToken& cancel) {
  // The file keeps the name that was asked for even after redirects, so the requester finds it
  // under that name.
  const std::string jpg = fetch.folder + "/" + fetch.name + ".jpg";
  std::string current = fetch.name;
  for (int redirects = 0;; ++redirects) {
    HttpFetchJob job;
    job.host = fetch.server.host;
    job.port = fetch.server.port;
    job.proxy_host = fetch.proxy.host;
    job.proxy_port = fetch.proxy.port;
    job.request = AvatarRequest(fetch.kind, current, fetch.server);
    job.connect_ms = fetch.connect_ms;
    job.overall_ms = fetch.overall_ms;
    job.limits.max_body = kMaxAvatarBytes;
    const HttpFetchResult answer = FetchHttp(job, cancel);
    // Connection, send, timeout and proxy failures become kUnreachable, which Finish answers with
    // a retry delay instead of a marker. A bad or complete answer falls through to be judged.
    switch (answer.outcome) {
      case HttpFetchOutcome::kCancelled: return AvatarFetchOutcome::kCancelled;
      case HttpFetchOutcome::kConnectFailed:
      case HttpFetchOutcome::kSendFailed:
      case HttpFetchOutcome::kTimedOut:
      case HttpFetchOutcome::kProxyRefused: return AvatarFetchOutcome::kUnreachable;
      case HttpFetchOutcome::kBadAnswer:
      case HttpFetchOutcome::kAnswered: break;
    }
    EnsureFolder(fetch.folder);
    // With kMaxRedirects at 2, at most two follow-up requests are made. A third 301 reaches the
    // status check below and fails.
    if (answer.answered() && answer.status == 301 && fetch.kind == AvatarKind::Cheeta) {
      const std::string next = CheetaRedirectName(answer.location, answer.body);
      if (!next.empty() && redirects < AvatarDownloads::kMaxRedirects) {
        current = next;
        continue;
      }
    }
    // A body of three bytes or fewer is treated as no picture at all.
    if (!answer.answered() || answer.status != 200 || answer.body.size() <= 3) break;
    const QImage image = DecodeBounded(answer.body, AvatarDownloads::kMaxAvatarSide);
    if (image.isNull() || !StoreDownload(jpg, answer.body)) break;
    // The BMP's result does not affect kStored, because the JPEG is already stored by then.
    SaveBitmap(image, fetch.folder + "/" + fetch.name + ".bmp");
    return AvatarFetchOutcome::kStored;
  }
  // Every break out of the loop lands here, so the marker makes RequestAvatar skip this name while
  // the marker exists.
  MarkFailed(jpg);
  return AvatarFetchOutcome::kFailed;
}

AvatarDownloads::AvatarDownloads(WorkerJobs& jobs, std::string app_dir, WebServices services, QObject* parent)
    : QObject(parent), jobs_(jobs), app_dir_(std::move(app_dir)) {
  SetServices(services);
}

AvatarDownloads::~AvatarDownloads() { CancelAll(); }

void AvatarDownloads::SetServices(const WebServices& services) {
  visagio_ = services.visagio;
  cheeta_ = services.cheeta;
}

void AvatarDownloads::SetTimeouts(int connect_ms, int overall_ms) {
  connect_ms_ = connect_ms;
  overall_ms_ = overall_ms;
}

std::string AvatarDownloads::Folder(AvatarKind kind) const {
  // `app_dir_` is expected to end with "/", so no separator is added here.
  return app_dir_ + (kind == AvatarKind::Visagio ? "visagio" : "cheeta_avs");
}

bool AvatarDownloads::InFlight(AvatarKind kind, const std::string& name) const {
  // Keys use the stored form of the name, so a Visagio asked for in any letter case matches the
  // same entry.
  return in_flight_.count({static_cast<int>(kind), NameOf(kind, name)}) != 0;
}

void AvatarDownloads::RequestAvatar(AvatarKind kind, const std::string& raw) {
  if (!AvatarNameIsValid(raw)) return;
  const std::string name = NameOf(kind, raw);
  const Key key{static_cast<int>(kind), name};
  // A request beyond kMaxInFlight is dropped, not queued, so the name must be asked for again
  // later.
  if (in_flight_.count(key) || static_cast<int>(in_flight_.size()) >= kMaxInFlight) return;
  const auto retry = retry_after_.find(key);
  if (retry != retry_after_.end()) {
    // An expired deadline is erased, so the map keeps only delays that are still pending.
    if (!retry->second.hasExpired()) return;
    retry_after_.erase(retry);
  }
  const std::string base = Folder(kind) + "/" + name;
  const std::string picture = base + (kind == AvatarKind::Visagio ? ".bmp" : ".jpg");
  // A Visagio is ready once its BMP exists and a Cheeta avatar once its JPEG exists. The failure
  // marker blocks both kinds.
  if (FileExists(picture) || FileExists(base + ".jpg" + kPartialSuffix)) return;
  in_flight_.insert(key);
  ++started_;
  AvatarFetch fetch{kind, name, Folder(kind), kind == AvatarKind::Visagio ? visagio_ : cheeta_, proxy_,
                    connect_ms_, overall_ms_};
  jobs_.Start(std::move(fetch), &RunAvatarFetch, [this, key](JobOutcome<AvatarFetchOutcome> out) {
    // A job that did not complete normally is counted as a failure.
    Finish(key, out.ok() ? out.result : AvatarFetchOutcome::kFailed);
  });
}

void AvatarDownloads::Finish(const Key& key, AvatarFetchOutcome outcome) {
  in_flight_.erase(key);
  const auto kind = static_cast<AvatarKind>(key.first);
  switch (outcome) {
    case AvatarFetchOutcome::kStored:
      // The cache is keyed by the display's file name, so the next PictureRtf call reads the new
      // picture from disk.
      rtf_cache_.erase(std::string(kind == AvatarKind::Visagio ? "visagio/" : "cheeta_avs/") + key.second);
      emit status(kind == AvatarKind::Visagio ? "New Visagio Downloaded!" : "New Avatar Downloaded!");
      emit avatarArrived(kind, key.second);
      break;
    case AvatarFetchOutcome::kUnreachable:
      retry_after_[key] = QDeadlineTimer(kRetryAfterMs);
      // Past 4096 entries the whole map is dropped to keep it bounded, which also lifts every
      // pending delay.
      if (retry_after_.size() > 4096) retry_after_.clear();
      break;
    case AvatarFetchOutcome::kFailed:
    case AvatarFetchOutcome::kCancelled: break;
  }
}

std::string AvatarDownloads::PictureRtf(const std::string& file) {
  const auto cached = rtf_cache_.find(file);
  if (cached != rtf_cache_.end()) return cached->second;
  std::string rtf;
  // The BMP is tried before the JPEG, and the first file that loads is used.
  for (const char* ext : {".bmp", ".jpg"}) {
    const std::string path = app_dir_ + file + ext;
    if (!FileExists(path)) continue;
    QImage image = LoadBounded(path, kMaxAvatarSide);
    if (image.isNull()) continue;
    // Larger pictures are scaled to fit kShownSide with their aspect kept: 96x64 becomes 48x32.
    if (image.width() > kShownSide || image.height() > kShownSide) {
      image = image.scaled(kShownSide, kShownSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    rtf = ImageToRtf(image);
    break;
  }
  // Only a picture is remembered: a missing one is looked for again.
  if (!rtf.empty()) {
    if (rtf_cache_.size() >= kMaxRtfCache) rtf_cache_.clear();
    rtf_cache_[file] = rtf;
  }
  return rtf;
}

void AvatarDownloads::CancelAll() {
  // Only the in-flight names are forgotten, so each name may be requested again and Idle reports
  // true.
  in_flight_.clear();
}

}  // namespace zorbit::web

#include "moc_avatars.cpp"
