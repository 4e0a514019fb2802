#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, are flushed to disk and then
// renamed over the old file in one step. Every save in the client uses this.
#include <string>
#include <string_view>

namespace zorbit {

enum class FileAccess {
  Normal,     // the usual permissions (0666 less the process umask)
  OwnerOnly,  // readable and writable by the owner only (0600)
};

// Replaces the file at `path` with `bytes`. Returns false (and leaves any old
// file untouched) when the folder is missing or not writable or the disk is
// full.
bool WriteFileAtomic(const std::string& path, std::string_view bytes,
                     FileAccess access = FileAccess::Normal);

// Reads at most `max_bytes` of a file. Returns false when it cannot be opened
// (missing, a folder, no permission); `truncated` tells whether more was there.
bool ReadFileBounded(const std::string& path, std::size_t max_bytes, std::string& out,
                     bool* truncated = nullptr);

}  // namespace zorbit
