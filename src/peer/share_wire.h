#pragma once
// The file share's wire format on its TCP port, both sides, as pure
// functions and incremental readers (bytes in, verdict out).
//
//   client: "LST" SEP                       the share list
//   server: name CR LF ... then close
//   client: "FT" SEP name SEP               one file
//   server: name SEP size SEP END body... then close
//
// SEP is the byte 0xEA and END the byte 0xAE. Every reader is bounded and
// waits for a whole request or header before it decides, however the bytes
// are cut.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

inline constexpr char kShareSep = '\xEA';
inline constexpr char kShareEnd = '\xAE';
// The longest name asked for or listed.
inline constexpr std::size_t kMaxShareName = 255;
// A listing holds at most this many names and bytes.
inline constexpr std::size_t kMaxListedNames = 10000;
inline constexpr std::size_t kMaxListingBytes = 4u << 20;

std::string ShareListRequest();
std::string ShareFileRequest(std::string_view name);
std::string ShareFileHeader(std::string_view name, std::uint64_t size);
std::string ShareListingBody(const std::vector<std::string>& names);

// A name that can be listed and asked for: 1..kMaxShareName bytes, no
// control byte, no SEP, no "/" or "\", not "." or "..".
bool IsShareableName(std::string_view name);

// A decimal size: digits only (no sign, no blanks), at most
// kMaxSizeDigits of them and at most 2^62.
inline constexpr std::size_t kMaxSizeDigits = 19;
std::optional<std::uint64_t> ParseShareSize(std::string_view text);

// The server's reading of the first bytes of a connection.
struct ShareRequest {
  enum Kind { kNeedMore, kList, kFile, kBad } kind = kNeedMore;
  std::string name;  // kFile
};
ShareRequest ReadShareRequest(std::string_view buffered);

// The client's reading of a share list: lines cut at CR LF (a last line
// without one counts at the end). Names that are not shareable are left
// out; past kMaxListingBytes or kMaxListedNames the reader fails.
class ShareListingReader {
 public:
  // False once the listing is too big.
  bool Feed(std::string_view bytes);
  // The names, after the server closed.
  std::vector<std::string> Finish();
  bool failed() const { return failed_; }

 private:
  void TakeLine(std::string_view line);
  std::string partial_;
  std::vector<std::string> names_;
  std::size_t total_ = 0;
  bool failed_ = false;
};

// The client's reading of a file header. The name is read by its length
// (the length of the name asked for), so a SEP or END byte inside a name
// cannot cut the header short.
class ShareHeaderReader {
 public:
  enum Status { kNeedMore, kDone, kBad };
  explicit ShareHeaderReader(std::size_t name_length) : name_length_(name_length) {}
  // Feed bytes until kDone (then size() and the bytes after the header in
  // `body` of this call) or kBad.
  Status Feed(std::string_view bytes, std::string_view* body);
  std::uint64_t size() const { return size_; }

 private:
  std::size_t name_length_;
  std::string head_;
  std::uint64_t size_ = 0;
};

// The file name a listed name may be saved under in the downloads folder:
// the last path part (after "/" or "\"), refused ("" back) when empty, "."
// or "..", or holding a control byte.
std::string SafeDownloadName(std::string_view listed);

}  // namespace zorbit
