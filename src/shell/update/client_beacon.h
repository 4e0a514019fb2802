#pragma once
// How the updater finds the running client: a local socket named after the
// folder of the client's executable (the stand-in for finding the main
// window by its class name). One line per request:
//   "HELLO" -> "ZORBIT <pid> <build>"
//   "CLOSE" -> "CLOSING", then closeRequested (the main window closes,
//              saving the settings, and the process ends)
//   "SMILEYS" -> "RELOADING", then smileyTableReplaced (the updater put a
//              signed smiley table in place)
// Anything else, or a request line longer than 64 bytes, ends the
// connection. Only the user's own processes can connect.
#include <QLocalServer>
#include <QObject>

#include <string>

namespace zorbit {

// "zorbit-" + the first 16 hex digits of the SHA-256 of the folder's
// canonical path.
std::string BeaconName(const std::string& folder);

class ClientBeacon : public QObject {
  Q_OBJECT
 public:
  explicit ClientBeacon(std::string build, QObject* parent = nullptr);
  // Listens under BeaconName(folder), taking the name over from a client
  // that died without removing it. False when the system refuses.
  bool Listen(const std::string& folder);
  void Stop() { server_.close(); }
  bool listening() const { return server_.isListening(); }

 signals:
  void closeRequested();
  void smileyTableReplaced();

 private:
  void Answer(class QLocalSocket* socket);

  std::string build_;
  QLocalServer server_;
};

}  // namespace zorbit
