#pragma once
// `TDHTML_Authenticiation`: the web cookie login as a worker job
// (platform/worker_jobs.h). The job is the server, proxy, id and password;
// RunWebLogin talks to the login web server with a blocking socket
// (directly or through the HTTP proxy's CONNECT tunnel) and parses the
// answer into the cookie text; the result comes back to the owner's thread
// and is handed on by the Finished signal. The job touches no window and no
// shared state.
#include <QMetaType>
#include <QObject>
#include <cstddef>
#include <string>

#include "platform/worker_jobs.h"

namespace zorbit {

struct WebLoginProxy {
  bool enabled = false;
  std::string address;
  int port = 80;
};

struct WebLoginJob {
  std::string id;                // `OwnId`
  std::string port_text;         // the login web server's port, as text
  std::string host;              // the login web server (connected to)
  std::string host_header;       // the account web server's name for the
                                 // Host line; empty: `host`
  std::string encoded_password;  // `UrlEncode`(`Password`)
  WebLoginProxy proxy;
  // Each wait (connecting, the proxy's answer, the server's answer).
  int wait_ms = 40000;
  // The answer is read up to this size: a longer header (a line of a
  // megabyte) is judged on what fits, which holds no usable cookie.
  std::size_t max_answer_bytes = std::size_t{1} << 20;
};

struct WebLoginResult {
  std::string cookie;    // the cookie text; empty on failure
  bool success = false;  // the cookie holds a Y cookie
};

// The whole web login, blocking, for a worker thread (it creates its own
// socket and runs that thread's events while it waits). Each wait looks at
// `cancel` at least every CancelToken::kPollMs; a cancelled login ends with
// the failure result.
WebLoginResult RunWebLogin(const WebLoginJob& job, const CancelToken& cancel);

class TDHTML_Authenticiation : public QObject {
  Q_OBJECT
 public:
  explicit TDHTML_Authenticiation(QObject* parent = nullptr);
  // Destruction cancels a running login: Finished is not emitted for it.
  ~TDHTML_Authenticiation() override;

  // Starts the web login on a worker thread. One at a time: false (and
  // nothing started) while one runs.
  bool Start(WebLoginJob job);
  // A login runs and its result has not been handed on yet.
  bool Running() const { return !jobs_.Idle(); }

 signals:
  // Once per Start, on the thread that owns this object. A login whose
  // function failed (threw) ends with the failure result.
  void Finished(const zorbit::WebLoginResult& result);

 private:
  WorkerJobs jobs_{1};
};

}  // namespace zorbit

Q_DECLARE_METATYPE(zorbit::WebLoginResult)
