#pragma once
// The HTTP CONNECT tunnel through a proxy, and reading the desktop's proxy
// setting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorbit {

// `TunnelRequest`: "CONNECT host:port HTTP/1.0\r\nHost: host\r\n\r\n".
std::string BuildTunnelRequest(std::string_view host, std::uint16_t port);

// The proxy's answer is collected up to this many bytes; an answer that
// has not ended by then is judged on what has arrived.
inline constexpr std::size_t kMaxProxyAnswer = 16 * 1024;

enum class ProxyVerdict {
  kIncomplete,  // wait for more bytes
  kOpen,        // the tunnel is open
  kRefused,     // "Proxy unable to carry out request..."
};

// Judges the bytes the proxy has sent so far. The status line decides: a
// 2xx status opens the tunnel once the answer's header has ended (so that
// the header's later lines are never read as server bytes); any other
// status refuses as soon as the status line is complete. An answer that
// does not start like an HTTP status line refuses once it ends.
ProxyVerdict JudgeProxyAnswer(std::string_view answer);

// What `DetectProxy` found.
struct DetectedProxy {
  std::string address;  // empty: none
  int port = 80;
  bool enabled = false;
};

// Reads a proxy setting in the form of the http_proxy environment variable:
// "[scheme://][user[:password]@]host[:port][/...]". No value: address
// empty, port 80, not enabled. A port that is not a number 1..65535 reads
// as 80. Enabled when an address is found.
DetectedProxy ParseProxySetting(std::string_view value);
// ParseProxySetting of the http_proxy environment variable, or of
// HTTP_PROXY when that one is not set.
DetectedProxy DetectProxy();

// Fills the options' proxy fields the way "Auto Detect" does: the port when
// it is not 0, the address when it is not empty, and ticks the enabled box
// when the proxy is enabled (an unticked result leaves the box as it was).
void ApplyDetectedProxy(const DetectedProxy& found, std::string& address,
                        std::string& port, bool& enabled);

// The proxy port field as a port number; 0 when it is not 1..65535.
std::uint16_t ParseProxyPort(std::string_view text);

}  // namespace zorbit
