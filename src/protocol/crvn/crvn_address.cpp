/*
 * Builds the HTTP request for the address file and reads the CRVN server's host out of the reply.
 * CrvnAddressJob packs the request together with the connect, overall and body-size bounds the
 * fetch worker uses. After the fetch, CrvnAddressFromFetch accepts only an answered status-200
 * reply. It hands that reply's body to CrvnAddressFromBody, which cuts out the text after the
 * marker and checks it as a host.
 */
#include "protocol/crvn/crvn_address.h"

namespace zorbit {
namespace {

// Rejects any byte at or below blank (controls and space) and DEL. Bytes above 0x7F pass, so a
// non-ASCII name is accepted as given.
bool UsableHost(std::string_view host) {
  if (host.empty() || host.size() > 255) return false;
  for (unsigned char c : host)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

// Drops blanks and control bytes from both ends, so " host.example \t" becomes "host.example".
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string CrvnAddressRequest(const std::string& host, quint16 port) {
  std::string r = "GET ";
  r += kCrvnAddressPath;
  r += " HTTP/1.0\r\nHost: " + HttpHostValue(HttpHeaderValue(host), port) +
       "\r\nCache-Control: no-cache\r\nContent-Type: text\r\n\r\n";
  return r;
}

std::optional<std::string> CrvnAddressFromBody(std::string_view body) {
  const std::size_t at = body.find(kCrvnAddressMarker);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = body.substr(at + std::string_view(kCrvnAddressMarker).size());
  // Cuts at the first CR or LF; with no line end, the rest of the body is used.
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  rest = Trim(rest);
  if (!UsableHost(rest)) return std::nullopt;
  return std::string(rest);
}

std::optional<std::string> CrvnAddressFromFetch(const HttpFetchResult& result) {
  if (!result.answered() || result.status != 200) return std::nullopt;
  return CrvnAddressFromBody(result.body);
}

HttpFetchJob CrvnAddressJob(const std::string& host, quint16 port) {
  HttpFetchJob job;
  job.host = host;
  job.port = port;
  job.request = CrvnAddressRequest(host, port);
  job.connect_ms = 10000;
  job.overall_ms = 15000;
  job.limits.max_body = kMaxCrvnAddressBody;
  return job;
}

}  // namespace zorbit
