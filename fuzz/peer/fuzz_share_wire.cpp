// Feeds arbitrary bytes to the file share's readers, whole and cut into
// pieces (the first byte chooses the piece size, the second the asked
// name's length), and checks what they promise: the verdicts do not depend
// on the cut, a listing holds only shareable names within its bounds, a
// header's body is what follows it, a request's name is shareable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "peer/share_wire.h"
#include "support/fuzz_check.h"

namespace {
using namespace zorbit;

struct HeaderRun {
  ShareHeaderReader::Status status = ShareHeaderReader::kNeedMore;
  std::uint64_t size = 0;
  std::string body;
};

HeaderRun ReadHeader(std::string_view bytes, std::size_t name_length, std::size_t piece) {
  ShareHeaderReader reader(name_length);
  HeaderRun run;
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    const std::string_view p = bytes.substr(i, piece);
    if (run.status == ShareHeaderReader::kDone) {
      run.body.append(p);
      continue;
    }
    std::string_view rest;
    run.status = reader.Feed(p, &rest);
    if (run.status == ShareHeaderReader::kBad) break;
    if (run.status == ShareHeaderReader::kDone) {
      run.size = reader.size();
      run.body.append(rest);
    }
  }
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t piece = 1 + data[0] % 13;
  const std::size_t name_length = data[1] % 40;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

  ShareListingReader whole, cut;
  whole.Feed(bytes);
  for (std::size_t i = 0; i < bytes.size(); i += piece) cut.Feed(bytes.substr(i, piece));
  const auto a = whole.Finish();
  const auto b = cut.Finish();
  Check(a == b);
  Check(a.size() <= kMaxListedNames);
  for (const std::string& n : a) Check(IsShareableName(n) && !SafeDownloadName(n).empty());

  const HeaderRun h1 = ReadHeader(bytes, name_length, bytes.size() + 1);
  const HeaderRun h2 = ReadHeader(bytes, name_length, piece);
  Check(h1.status == h2.status);
  if (h1.status == ShareHeaderReader::kDone) {
    Check(h1.size == h2.size && h1.body == h2.body);
    Check(h1.size <= (std::uint64_t{1} << 62));
  }

  const ShareRequest r = ReadShareRequest(bytes);
  if (r.kind == ShareRequest::kFile) Check(IsShareableName(r.name));
  const std::string safe = SafeDownloadName(bytes);
  Check(safe.find('/') == std::string::npos && safe.find('\\') == std::string::npos && safe != "." && safe != "..");
  return 0;
}
