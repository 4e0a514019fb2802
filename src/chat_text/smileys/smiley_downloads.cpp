/*
 * Fetches smiley pictures and the smiley table over HTTP and stores what arrives in the pictures'
 * folder. A request is filtered first; Start then records the name in in_flight_ and hands a
 * SmileyFetch to jobs_, which runs RunSmileyFetch. When the job completes, Finish removes the name
 * and emits status and arrival or failure signals. StoreSmileyAnswer checks the body: a table must
 * load at least one entry, and a picture must pass FragmentFromDownload. It then writes either the
 * file or a failure marker. in_flight_ is the state shared between requests and completions;
 * CancelAll clears it.
 */
#include "chat_text/smileys/smiley_downloads.h"

#include <cstdio>
#include <filesystem>

#include "chat_text/smileys/smiley_pictures.h"
#include "chat_text/smileys/smiley_table.h"
#include "platform/atomic_file.h"
#include "platform/http/http_fetch.h"
#include "platform/profile_file.h"

namespace zorbit {
namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

SmileyServer LoadSmileyServer() {
  SmileyServer out;
  LoadConfigServer("SmileyHost", "SmileyPort", out.host, out.port);
  return out;
}

// "y_01." becomes "y_01.$$$". A name without a trailing dot keeps all of it, so "smileyref.txt"
// becomes "smileyref.txt.$$$".
std::string FailedMarkerName(const std::string& name) {
  std::string out = name;
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out + ".$$$";
}

bool StoreSmileyAnswer(const std::string& folder, const std::string& name, const HttpFetchResult& answer) {
  std::string keep;
  if (answer.answered() && answer.status == 200) {
    if (name == kSmileyTableFile) {
      SmileyTable check;
      // The body is checked on a throwaway table, so an answer with no entries never replaces the
      // stored table file.
      if (check.Load(answer.body) > 0) keep = answer.body;
    } else {
      keep = FragmentFromDownload(answer.body);
    }
  }
  // Reaching the marker means the fetch was unanswered, the status was not 200, the body did not
  // pass its check, or the write failed. In every one of these cases the function returns false,
  // even when the marker itself was written.
  if (!keep.empty() && WriteFileAtomic(folder + name, keep)) return true;
  // The marker keeps what came (an error page, a short answer) for a look.
  WriteFileAtomic(folder + FailedMarkerName(name), answer.body.substr(0, kMaxFragmentBytes));
  return false;
}

bool RunSmileyFetch(const SmileyFetch& fetch, const CancelToken& cancel) {
  HttpFetchJob job;
  job.host = fetch.server.host;
  job.port = fetch.server.port;
  job.request = SmileyDownloadRequest(fetch.path, fetch.server.host);
  job.connect_ms = fetch.connect_ms;
  job.overall_ms = fetch.overall_ms;
  // The body cap is chosen by name: the table file's own limit, or the fragment limit for any
  // picture.
  job.limits.max_body = fetch.name == kSmileyTableFile ? SmileyTable::kMaxFileBytes : kMaxFragmentBytes;
  const HttpFetchResult answer = FetchHttp(job, cancel);
  // A cancelled fetch stores nothing, not even a marker, so the name can be requested again later.
  if (answer.outcome == HttpFetchOutcome::kCancelled) return false;
  return StoreSmileyAnswer(fetch.folder, fetch.name, answer);
}

SmileyDownloads::SmileyDownloads(std::string folder, SmileyServer server, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), server_(std::move(server)) {}

SmileyDownloads::~SmileyDownloads() { CancelAll(); }

void SmileyDownloads::SetTimeouts(int connect_ms, int overall_ms) {
  connect_ms_ = connect_ms;
  overall_ms_ = overall_ms;
}

bool SmileyDownloads::RequestPicture(const std::string& picture) {
  // The table name is refused here so that only RequestTable fetches it, with its own path. An
  // existing picture file or failure marker blocks another fetch.
  if (!IsSafePictureName(picture) || picture == kSmileyTableFile || InFlight(picture)) return false;
  if (Exists(folder_ + picture) || Exists(folder_ + FailedMarkerName(picture))) return false;
  return Start(picture, SmileyDownloadPath(picture));
}

bool SmileyDownloads::RequestTable() {
  if (InFlight(kSmileyTableFile)) return false;
  return Start(kSmileyTableFile, std::string("~zorbit/rtfimages/") + kSmileyTableFile);
}

bool SmileyDownloads::Start(const std::string& name, const std::string& path) {
  std::error_code ec;
  // Errors are ignored; if the folder already exists, nothing changes.
  std::filesystem::create_directory(folder_, ec);
  // The name is marked before the job starts, so a second request during the fetch is refused by
  // InFlight.
  in_flight_.insert(name);
  SmileyFetch fetch{folder_, name, path, server_, connect_ms_, overall_ms_};
  jobs_.Start(std::move(fetch), &RunSmileyFetch,
              [this, name](JobOutcome<bool> out) { Finish(name, out.ok() && out.result); });
  return true;
}

void SmileyDownloads::Finish(const std::string& name, bool stored) {
  in_flight_.erase(name);
  if (!stored) {
    emit status("New Smiley Download Failed.");
    // Only pictures get pictureFailed; a failed table fetch produces just the status text.
    if (name != kSmileyTableFile) emit pictureFailed(name);
    return;
  }
  emit status("Smiley File: " + name + " Finished Downloading");
  if (name == kSmileyTableFile) {
    emit tableArrived();
  } else {
    emit pictureArrived(name);
  }
}

void SmileyDownloads::CancelAll() {
  jobs_.CancelAll();
  // Clearing the names lets every one of them be requested again.
  in_flight_.clear();
}

}  // namespace zorbit

#include "moc_smiley_downloads.cpp"
