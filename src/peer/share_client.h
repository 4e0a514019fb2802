#pragma once
// The requester's side of the file share as worker-job functions
// (platform/worker_jobs.h): the share list and one download, each over its
// own blocking connection.
//
// A download is written to "<name>.$$$" in the downloads folder and gets
// its final name only when the body is exactly the announced size; a
// refusal, a failed connect, a short body, a cancel or a write error
// reports failure and leaves nothing under the final name. Reading stops at
// the announced size, so a peer cannot fill the disk.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/worker_jobs.h"

namespace zorbit {

struct ShareListJob {
  std::string host;
  std::uint16_t port = 0;
  int timeout_ms = 20000;
  // Bytes of the listing read so far (optional), for "Reading In FileShare
  // Data..." while it arrives.
  std::shared_ptr<std::atomic<std::int64_t>> received;
};

struct ShareListResult {
  bool ok = false;
  std::string error;  // why not
  std::vector<std::string> names;
};

ShareListResult FetchShareList(const ShareListJob& job, const CancelToken& cancel);

// Read by the owner's timer while the download runs.
struct DownloadProgress {
  std::atomic<std::int64_t> received{0};  // every byte, header included
  std::atomic<std::int64_t> size{-1};     // announced size, -1 until known
  std::atomic<bool> connected{false};     // the sharer took the connection
};

struct DownloadJob {
  std::string host;
  std::uint16_t port = 0;
  std::string name;             // as listed
  std::string downloads_folder;
  std::shared_ptr<DownloadProgress> progress;
  int idle_timeout_ms = 20000;  // no data for this long: failed
};

struct DownloadResult {
  enum Outcome { kDone, kBadName, kConnectFailed, kRefused, kTruncated, kBadHeader, kWriteFailed, kTimedOut, kCancelled };
  Outcome outcome = kConnectFailed;
  std::string path;  // the final file (kDone)
  std::uint64_t size = 0;
  std::string error;
};

DownloadResult DownloadSharedFile(const DownloadJob& job, const CancelToken& cancel);

// The path under `folder` a listed name is saved to; "" when the name is
// refused or would leave the folder.
std::string DownloadPathFor(const std::string& folder, const std::string& listed);

}  // namespace zorbit
