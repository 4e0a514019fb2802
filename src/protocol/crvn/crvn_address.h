#pragma once
// The CRVN server-address look-up: a small text file on the makers' web
// server names the CRVN server after the marker "$IP$". The request and
// the reading of the answer are pure; the fetch runs as a worker job over
// FetchHttp (bounded reads, connect and overall deadlines).
#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

#include "platform/http/http_fetch.h"

namespace zorbit {

inline constexpr const char* kCrvnAddressPath = "/~zorbit/servip.txt";
inline constexpr const char* kCrvnAddressMarker = "$IP$";
// The address file is a few bytes; anything longer is not it.
inline constexpr std::size_t kMaxCrvnAddressBody = 4096;

// "GET /~zorbit/servip.txt HTTP/1.0", Host, Cache-Control and Content-Type
// lines, each ended by CR LF, and the empty line.
std::string CrvnAddressRequest(const std::string& host, quint16 port);

// The server named by an address file's text: the text after the first
// "$IP$", up to the end of its line, trimmed, when that is one usable host
// (no blanks or control bytes, at most 255 bytes). Nothing when the marker
// is missing or the host is not usable: the old address stays then.
std::optional<std::string> CrvnAddressFromBody(std::string_view body);

// The server named by a fetch: only a complete "200" answer counts.
std::optional<std::string> CrvnAddressFromFetch(const HttpFetchResult& result);

// The worker job of the look-up (connect within 10 s, 15 s in all).
HttpFetchJob CrvnAddressJob(const std::string& host, quint16 port);

}  // namespace zorbit
