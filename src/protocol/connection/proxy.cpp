/*
 * Builds the CONNECT request for an HTTP proxy and judges the proxy's reply from the bytes
 * received so far, which can be judged again as more arrive. It also turns an http_proxy-style
 * setting or the options' port text into an address and port. DetectProxy takes the environment
 * value, ParseProxySetting parses it, and ApplyDetectedProxy copies the result into the option
 * fields. Port text is checked for digits and at most five characters before conversion, so
 * from_chars stays within int.
 */
#include "protocol/connection/proxy.h"

#include <QByteArray>
#include <QtGlobal>

#include <charconv>

namespace zorbit {
namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int PortOr80(std::string_view text) {
  // Text such as "0" or "70000" passes the length test but fails the range test, and gives 80 like
  // any non-numeric text.
  if (!AllDigits(text) || text.size() > 5) return 80;
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v >= 1 && v <= 65535 ? v : 80;
}

}  // namespace

std::string BuildTunnelRequest(std::string_view host, std::uint16_t port) {
  std::string r = "CONNECT ";
  r += host;
  r += ':';
  r += std::to_string(port);
  r += " HTTP/1.0\r\nHost: ";
  r += host;
  r += "\r\n\r\n";
  return r;
}

ProxyVerdict JudgeProxyAnswer(std::string_view answer) {
  // The answer counts as ended on a blank line in CRLF or bare LF form, or at the size cap. A
  // proxy that never ends its header is therefore still judged.
  const bool ended = answer.find("\r\n\r\n") != std::string_view::npos ||
                     answer.find("\n\n") != std::string_view::npos ||
                     answer.size() >= kMaxProxyAnswer;
  const std::size_t eol = answer.find('\n');
  // Without a whole status line the answer waits, unless it has already ended. For example, 16 KiB
  // with no newline is refused.
  if (eol == std::string_view::npos)
    return ended ? ProxyVerdict::kRefused : ProxyVerdict::kIncomplete;
  // "HTTP/x.y NNN reason"
  std::string_view line = answer.substr(0, eol);
  if (!line.starts_with("HTTP/")) return ProxyVerdict::kRefused;
  const std::size_t sp = line.find(' ');
  // Three characters must follow the first space. For "HTTP/1.0 200", sp is 8 and the size is 12,
  // which is exactly sp + 4.
  if (sp == std::string_view::npos || line.size() < sp + 4)
    return ProxyVerdict::kRefused;
  const std::string_view code = line.substr(sp + 1, 3);
  if (!AllDigits(code)) return ProxyVerdict::kRefused;
  // Any non-2xx status refuses at once. A 2xx waits for the end of the header so that its later
  // lines are not taken as server bytes.
  if (code[0] != '2') return ProxyVerdict::kRefused;
  return ended ? ProxyVerdict::kOpen : ProxyVerdict::kIncomplete;
}

DetectedProxy ParseProxySetting(std::string_view v) {
  DetectedProxy d;
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r' ||
                        v.back() == '\n'))
    v.remove_suffix(1);
  if (const auto s = v.find("://"); s != std::string_view::npos) v.remove_prefix(s + 3);
  if (const auto slash = v.find('/'); slash != std::string_view::npos) v = v.substr(0, slash);
  if (const auto at = v.rfind('@'); at != std::string_view::npos) v.remove_prefix(at + 1);
  if (v.empty()) return d;
  std::string_view port;
  if (v.front() == '[') {  // [IPv6]:port
    const auto close = v.find(']');
    if (close == std::string_view::npos) return d;
    // "[::1]:8080" gives address "::1" and port text "8080". Anything after ']' that does not
    // start with ':' is ignored, so the port becomes 80.
    d.address = std::string(v.substr(1, close - 1));
    std::string_view rest = v.substr(close + 1);
    if (rest.starts_with(":")) port = rest.substr(1);
  } else if (const auto colon = v.find(':'); colon != std::string_view::npos) {
    d.address = std::string(v.substr(0, colon));
    port = v.substr(colon + 1);
  } else {
    d.address = std::string(v);
  }
  // A setting such as "[]:80" yields an empty address, which keeps enabled false.
  d.port = port.empty() ? 80 : PortOr80(port);
  d.enabled = !d.address.empty();
  return d;
}

DetectedProxy DetectProxy() {
  QByteArray v = qgetenv("http_proxy");
  if (v.isEmpty()) v = qgetenv("HTTP_PROXY");
  return ParseProxySetting(std::string_view(v.constData(), static_cast<std::size_t>(v.size())));
}

void ApplyDetectedProxy(const DetectedProxy& found, std::string& address,
                        std::string& port, bool& enabled) {
  // A value from ParseProxySetting always has a non-zero port, so the port field is set even when
  // no address was found.
  if (found.port != 0) port = std::to_string(found.port);
  if (!found.address.empty()) address = found.address;
  // Only ever ticks the box; a disabled result never clears it.
  if (found.enabled) enabled = true;
}

std::uint16_t ParseProxyPort(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Unlike PortOr80, bad text yields 0 here rather than 80. Only spaces are trimmed, not tabs.
  if (!AllDigits(text) || text.size() > 5) return 0;
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v >= 1 && v <= 65535 ? static_cast<std::uint16_t>(v) : 0;
}

}  // namespace zorbit
