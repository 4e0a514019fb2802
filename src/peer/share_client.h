#pragma once
// The requester's side of the file share as worker-job functions
// (platform/worker_jobs.h): the share list and one download, each over its
// own blocking connection.
//
// A download is written to "<name>.$$$" in the downloads folder and gets
// its final name only when the body is exactly the announced size; a
// refusal, a failed connect, a short body, a cancel or a write error
// reports failure and leaves nothing under the final name. Reading stops at
// the announced size, and a size larger than the free space of the
// downloads folder (less a reserve) is refused before anything is written,
// so a peer cannot fill the disk. Besides the idle time-out every download
// and listing has an overall deadline, so a peer that drips a byte now and
// then cannot hold a transfer for ever.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/worker_jobs.h"

namespace zorbit {

struct ShareListJob {
  std::string host;
  std::uint16_t port = 0;
  int timeout_ms = 20000;  // no data for this long: failed
  // Bytes of the listing read so far (optional), for "Reading In FileShare
  // Data..." while it arrives.
  std::shared_ptr<std::atomic<std::int64_t>> received;
  // The whole listing (at most kMaxListingBytes) must have arrived by then.
  std::int64_t deadline_ms = 5 * 60 * 1000;
};

// A listing is whole only when the sharer closed the connection in
// order; a reset (RST) part way is an error, whatever arrived before it.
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

// How long a download may take in all: the header within `header_ms`;
// then `floor_ms` plus the time the announced size takes at
// `slowest_bytes_per_s`, never more than `ceiling_ms`. The defaults allow
// a slow internet upload (16 KiB/s: a 700 MB file in about 12 hours) and
// end a dripping peer within a day at the latest.
struct DownloadDeadline {
  std::int64_t header_ms = 60 * 1000;
  std::int64_t floor_ms = 10 * 60 * 1000;
  std::int64_t slowest_bytes_per_s = 16 * 1024;
  std::int64_t ceiling_ms = 24 * 60 * 60 * 1000;
  // The deadline in ms from the start for a body of `size` bytes.
  std::int64_t ForSize(std::uint64_t size) const;
};

// Bytes left free in the downloads folder after any download.
inline constexpr std::uint64_t kDownloadReserveBytes = 64u << 20;

// The bytes free for files in `folder` (nullopt: unknown).
std::optional<std::uint64_t> FreeSpaceIn(const std::string& folder);

struct DownloadJob {
  std::string host;
  std::uint16_t port = 0;
  std::string name;             // as listed
  std::string downloads_folder;
  std::shared_ptr<DownloadProgress> progress;
  int idle_timeout_ms = 20000;  // no data for this long: failed
  DownloadDeadline deadline{};
  // The free space of the downloads folder (tests give their own; empty:
  // FreeSpaceIn). A size above it less kDownloadReserveBytes is refused.
  std::function<std::optional<std::uint64_t>(const std::string&)> free_space{};
};

struct DownloadResult {
  enum Outcome {
    kDone, kBadName, kConnectFailed, kRefused, kTruncated, kBadHeader, kWriteFailed, kTimedOut, kCancelled,
    kTooBig,    // larger than the free space of the downloads folder
    kTooSlow,   // the overall deadline passed
  };
  Outcome outcome = kConnectFailed;
  std::string path;  // the final file (kDone)
  std::uint64_t size = 0;  // the announced size (kDone, kTooBig)
  std::uint64_t free = 0;  // the usable free space (kTooBig)
  std::string error;
};

DownloadResult DownloadSharedFile(const DownloadJob& job, const CancelToken& cancel);

// The path under `folder` a listed name is saved to; "" when the name is
// refused or would leave the folder.
std::string DownloadPathFor(const std::string& folder, const std::string& listed);
// The partial file a download of `listed` writes while it runs ("" when
// the name is refused).
std::string PartPathFor(const std::string& folder, const std::string& listed);

// The progress bar's range and position for `received` of `size` bytes:
// the size itself up to 1024, else in KiB, and in larger units still when
// KiB would not fit an int, so any size up to 2^62 shows.
struct ProgressBarScale {
  int maximum = 0;
  int position = 0;
};
ProgressBarScale ScaleProgress(std::uint64_t size, std::uint64_t received);

}  // namespace zorbit
