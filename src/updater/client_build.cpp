#include "client_build.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include "release_note.h"

namespace zorbitupdate {
namespace {

constexpr std::size_t kMaxStampValue = 32;
constexpr std::size_t kPieceBytes = 1 << 20;

// Collects the stamps of a file fed piece by piece; a stamp cut between
// pieces is found because the tail of each piece is kept for the next.
class StampScan {
 public:
  // False once the stamps disagree or one is malformed.
  bool Feed(std::string_view piece, bool last) {
    window_.append(piece);
    const std::boyer_moore_horspool_searcher searcher(kBuildStampMarker.begin(), kBuildStampMarker.end());
    std::size_t from = 0;
    while (true) {
      const auto it = std::search(window_.begin() + static_cast<std::ptrdiff_t>(from), window_.end(), searcher);
      if (it == window_.end()) break;
      const std::size_t at = static_cast<std::size_t>(it - window_.begin());
      const std::size_t value_at = at + kBuildStampMarker.size();
      const std::size_t nul = window_.find('\0', value_at);
      if (nul == std::string::npos || nul - value_at > kMaxStampValue) {
        // Not ended yet: wait for the next piece unless this is the end
        // or the value is already too long.
        if (!last && window_.size() - value_at <= kMaxStampValue) {
          window_.erase(0, at);
          return true;
        }
        return false;
      }
      if (!Take(window_.substr(value_at, nul - value_at))) return false;
      from = nul;
    }
    // Keep what could be the start of a marker cut by the piece's end.
    const std::size_t keep = std::min(window_.size(), kBuildStampMarker.size() - 1);
    window_.erase(0, window_.size() - keep);
    return true;
  }
  const std::optional<std::string>& build() const { return build_; }

 private:
  bool Take(std::string value) {
    if (!BuildNumber(value)) return false;
    if (build_ && *build_ != value) return false;
    build_ = std::move(value);
    return true;
  }

  std::string window_;
  std::optional<std::string> build_;
};

}  // namespace

std::optional<std::string> FindClientBuild(std::string_view bytes) {
  StampScan scan;
  if (!scan.Feed(bytes, true)) return std::nullopt;
  return scan.build();
}

std::optional<std::string> ReadClientBuild(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  StampScan scan;
  std::string piece(kPieceBytes, '\0');
  std::uint64_t total = 0;
  while (true) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    total += got;
    if (total > kMaxExecutableBytes) return std::nullopt;
    const bool last = got < piece.size();
    if (!scan.Feed(std::string_view(piece.data(), got), last)) return std::nullopt;
    if (last) break;
  }
  if (in.bad()) return std::nullopt;
  return scan.build();
}

}  // namespace zorbitupdate
