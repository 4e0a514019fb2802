/*
 * Builds and reads the share protocol's messages. Each builder makes what the matching reader on
 * the other side expects. The readers keep bytes across calls and cap how much they hold, so a
 * request, listing or header may arrive cut anywhere. IsShareableName and ParseShareSize are the
 * checks both sides apply to names and sizes.
 */
#include "peer/share_wire.h"

namespace zorbit {

std::string ShareListRequest() { return std::string("LST") + kShareSep; }

std::string ShareFileRequest(std::string_view name) {
  return std::string("FT") + kShareSep + std::string(name) + kShareSep;
}

std::string ShareFileHeader(std::string_view name, std::uint64_t size) {
  return std::string(name) + kShareSep + std::to_string(size) + kShareSep + kShareEnd;
}

std::string ShareListingBody(const std::vector<std::string>& names) {
  std::string out;
  // Every name ends with CR LF, the last included; an empty list gives an empty body.
  for (const std::string& n : names) out += n + "\r\n";
  return out;
}

bool IsShareableName(std::string_view name) {
  // A name of exactly kMaxShareName bytes is still allowed.
  if (name.empty() || name.size() > kMaxShareName || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == static_cast<unsigned char>(kShareSep) || c == '/' || c == '\\') return false;
  return true;
}

std::optional<std::uint64_t> ParseShareSize(std::string_view text) {
  // The 19-digit cap keeps v * 10 inside 64 bits: any 19-digit number is below 10^19, which is
  // under 2^64.
  if (text.empty() || text.size() > kMaxSizeDigits) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // The 2^62 limit is then checked on the whole value.
  if (v > (std::uint64_t{1} << 62)) return std::nullopt;
  return v;
}

ShareRequest ReadShareRequest(std::string_view b) {
  const std::string list = ShareListRequest();
  const std::string file = std::string("FT") + kShareSep;
  // Still a prefix of one of the two requests: wait.
  if (b.size() < list.size() && list.compare(0, b.size(), b) == 0) return {};
  // For example, "F" or "FT" is too short to judge and waits, while "X" or "FX" is bad.
  if (b.size() < file.size() && file.compare(0, b.size(), b) == 0) return {};
  // Any bytes after a whole list request are ignored.
  if (b.substr(0, list.size()) == list) return {ShareRequest::kList, {}};
  if (b.substr(0, file.size()) != file) return {ShareRequest::kBad, {}};
  const std::string_view rest = b.substr(file.size());
  const std::size_t end = rest.find(kShareSep);
  if (end == std::string_view::npos) {
    // With no closing SEP yet, the request waits only while the name part could still become a
    // valid name.
    if (rest.size() > kMaxShareName) return {ShareRequest::kBad, {}};
    return {};
  }
  const std::string_view name = rest.substr(0, end);
  // The name is judged only once whole; an empty name between the two SEPs is bad.
  if (!IsShareableName(name)) return {ShareRequest::kBad, {}};
  return {ShareRequest::kFile, std::string(name)};
}

bool ShareListingReader::Feed(std::string_view bytes) {
  if (failed_) return false;
  // Counts every byte fed, including those already cut into lines, so the cap bounds the whole
  // listing.
  total_ += bytes.size();
  if (total_ > kMaxListingBytes) {
    failed_ = true;
    return false;
  }
  partial_.append(bytes);
  std::size_t start = 0;
  // Hands over each complete line. For example, partial_ "a\r\nbc" gives "a", leaves start at 3
  // and keeps "bc" for the next call.
  for (std::size_t end; (end = partial_.find("\r\n", start)) != std::string::npos; start = end + 2)
    TakeLine(std::string_view(partial_).substr(start, end - start));
  partial_.erase(0, start);
  return !failed_;
}

void ShareListingReader::TakeLine(std::string_view line) {
  // Lines that are not shareable names, empty lines included, are dropped without failing the
  // listing.
  if (!IsShareableName(line)) return;
  // One name past the cap fails the whole listing rather than cutting it short.
  if (names_.size() >= kMaxListedNames) {
    failed_ = true;
    return;
  }
  names_.emplace_back(line);
}

std::vector<std::string> ShareListingReader::Finish() {
  // A last line without CR LF still counts, unless the reader has already failed.
  if (!partial_.empty() && !failed_) TakeLine(partial_);
  partial_.clear();
  if (failed_) return {};
  return std::move(names_);
}

ShareHeaderReader::Status ShareHeaderReader::Feed(std::string_view bytes, std::string_view* body) {
  // name, SEP, 1..kMaxSizeDigits digits, SEP, END. Each byte is judged as
  // it arrives, so a size field that is too long or not a number is
  // refused at once instead of waiting for an END that a dripping peer
  // never sends.
  const std::size_t longest = name_length_ + 1 + kMaxSizeDigits + 2;
  const std::size_t before = head_.size();
  // head_ never grows past the longest header. With name_length_ 5 that is 5 + 1 + 19 + 2 = 27
  // bytes, and body bytes past it stay in `bytes`.
  head_.append(bytes.substr(0, longest - std::min(longest, before)));
  if (head_.size() <= name_length_) return kNeedMore;
  // The byte right after the name's length must be SEP, whatever bytes the name holds.
  if (head_[name_length_] != kShareSep) return kBad;
  const std::size_t digits = name_length_ + 1;
  std::size_t sep = digits;
  while (sep < head_.size() && head_[sep] != kShareSep) {
    // The check on sep - digits refuses a twentieth digit as soon as it arrives.
    if (head_[sep] < '0' || head_[sep] > '9' || sep - digits >= kMaxSizeDigits) return kBad;
    ++sep;
  }
  // Only digits so far: wait for the closing SEP.
  if (sep == head_.size()) return kNeedMore;
  // A SEP straight after the first one means no digits, which is bad.
  if (sep == digits) return kBad;
  // SEP has been seen; the END byte must come right after it.
  if (head_.size() < sep + 2) return kNeedMore;
  if (head_[sep + 1] != kShareEnd) return kBad;
  const auto size = ParseShareSize(std::string_view(head_).substr(digits, sep - digits));
  if (!size) return kBad;
  size_ = *size;
  const std::size_t header_length = sep + 2;
  // header_length - before is where the header ends within this call's bytes. A 27-byte header
  // whose first 20 bytes came earlier starts the body at offset 7.
  if (body) *body = bytes.substr(header_length - before);
  return kDone;
}

std::string SafeDownloadName(std::string_view listed) {
  // Keeps only what follows the last "/" or "\". So "dir\a.txt" gives "a.txt", and "dir/" gives ""
  // and is refused.
  const std::size_t cut = listed.find_last_of("/\\");
  const std::string_view base = cut == std::string_view::npos ? listed : listed.substr(cut + 1);
  if (base.empty() || base == "." || base == ".." || base.size() > kMaxShareName) return {};
  for (unsigned char c : base)
    if (c < 0x20 || c == 0x7F) return {};
  return std::string(base);
}

}  // namespace zorbit
