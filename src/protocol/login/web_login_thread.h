#pragma once
// `TDHTML_Authenticiation`: the web cookie login on a thread of its own
// with a blocking socket. It talks to the login web server (directly or
// through the HTTP proxy's CONNECT tunnel), parses the answer into the
// cookie text and hands the result to the thread that started it with a
// queued signal; it touches no window and no shared state.
#include <QMetaType>
#include <QThread>
#include <cstddef>
#include <string>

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

// The whole web login, blocking; usable on any thread that has no event
// loop need (it creates its own socket).
WebLoginResult RunWebLogin(const WebLoginJob& job);

class TDHTML_Authenticiation : public QThread {
  Q_OBJECT
 public:
  explicit TDHTML_Authenticiation(WebLoginJob job, QObject* parent = nullptr);

 signals:
  // Emitted from the worker; connect with the default (auto) connection so
  // it is delivered on the receiver's thread.
  void Finished(const zorbit::WebLoginResult& result);

 protected:
  void run() override;

 private:
  WebLoginJob job_;
};

}  // namespace zorbit

Q_DECLARE_METATYPE(zorbit::WebLoginResult)
