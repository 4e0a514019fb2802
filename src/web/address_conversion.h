#pragma once
// "/url": the web addresses of a text with their host names replaced by
// the hosts' IPv4 addresses. One forward pass over the text: each address
// is rewritten where it stands and never looked at again, so a rewritten
// text cannot be re-scanned into a loop, and a host that does not resolve
// keeps its name (it is not erased).
#include <functional>
#include <string>
#include <string_view>

namespace zorbit::web {

// The first IPv4 address of a host name in dotted form, or empty when it
// does not resolve. Blocking; runs on a worker.
using HostResolver = std::function<std::string(const std::string& host)>;

// At most this many addresses of one text are resolved; later ones stay.
inline constexpr int kMaxConvertedAddresses = 20;

// The host of a web address: a leading "http://www.", else "http://",
// else "www." removed, cut at the first "/".
std::string AddressHost(std::string_view address);

// The converted text: every address found (dotted numbers passed over)
// whose host resolves becomes "http://" + address + the rest of it after
// the host; other text is kept as it is.
std::string ConvertAddresses(std::string_view text, const HostResolver& resolve);

// The system's resolver (QHostInfo), IPv4 only; a numeric host is taken as
// it is.
std::string ResolveIpv4(const std::string& host);

}  // namespace zorbit::web
