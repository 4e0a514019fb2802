#pragma once
// `FetchHttp`: one HTTP request and its answer, blocking, for a worker job
// (platform/worker_jobs.h). It makes its own socket on the calling thread,
// connects within `connect_ms`, sends the request as it is, and reads the
// answer through HttpAnswerReader until it is complete, fails, the peer
// closes, `overall_ms` (counted from the start, connecting included) runs
// out, or the token is cancelled; every wait looks at the token at least
// every CancelToken::kPollMs. Writes to a peer that has closed do not raise
// SIGPIPE: Qt's socket engine sends with MSG_NOSIGNAL.
#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/http/http_answer.h"
#include "platform/worker_jobs.h"

namespace zorbit {

struct HttpFetchJob {
  std::string host;
  quint16 port = 80;
  std::string request;  // the whole request: head, blank line, body
  int connect_ms = 10000;
  int overall_ms = 20000;
  HttpAnswerLimits limits;
  // Optional: an HTTP proxy to go through. The fetch connects to it instead
  // and asks for a tunnel to host:port ("CONNECT host:port HTTP/1.0"); a
  // 2xx answer opens it, anything else ends the fetch as kProxyRefused.
  std::string proxy_host;  // empty: no proxy
  quint16 proxy_port = 0;
  // Optional, called on the fetching thread: with 0 once the request is
  // sent, then with the number of answer bytes received so far after each
  // read. It must only hand the number on (an atomic, say).
  std::function<void(std::size_t)> on_received;
};

enum class HttpFetchOutcome {
  kAnswered,       // a complete answer (any status)
  kConnectFailed,  // refused, unreachable, or no connection in time
  kSendFailed,
  kTimedOut,       // the overall deadline passed first
  kCancelled,
  kBadAnswer,      // the reader refused the answer (see failure)
  kProxyRefused,   // the proxy did not open the tunnel
};

struct HttpFetchResult {
  HttpFetchOutcome outcome = HttpFetchOutcome::kConnectFailed;
  HttpAnswerFailure failure = HttpAnswerFailure::kNone;
  int status = 0;
  std::string body;
  std::string location;  // the Location header of a complete answer, if any
  bool answered() const { return outcome == HttpFetchOutcome::kAnswered; }
};

HttpFetchResult FetchHttp(const HttpFetchJob& job, const CancelToken& cancel);

// The value of a request's Host line: the host, with ":" + port unless the
// port is 80.
std::string HttpHostValue(const std::string& host, quint16 port);
// A text for a request header (a cookie, an id) without CR and LF, so it
// cannot end its line and start another.
std::string HttpHeaderValue(std::string_view text);

}  // namespace zorbit
