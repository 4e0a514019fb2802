#pragma once
// Downloads of smiley pictures and of the smiley table from the smiley web
// server, as worker jobs (platform/worker_jobs.h) read with the shared HTTP
// reader. At most kMaxRunning run at once; a name already on its way is not
// asked for again; each has a size cap and an overall deadline.
//
// A picture is kept only from a complete "200" answer whose body is a
// well-formed picture (fragment or GIF/JPEG/BMP/PNG); it is written under a
// temporary name and renamed into place. Any other outcome leaves the
// marker name + ".$$$" so the picture is not asked for again this session
// (the markers are removed at shutdown). The table replaces
// "smileyref.txt" only when a "200" answer holds at least one entry.
#include <QObject>
#include <QtGlobal>
#include <set>
#include <string>

#include "platform/worker_jobs.h"

namespace zorbit {

struct HttpFetchResult;

struct SmileyServer {
  std::string host = "127.0.0.1";
  quint16 port = 8080;
};

// config.ini "[Servers]" SmileyHost / SmileyPort of the program folder, or
// the defaults.
SmileyServer LoadSmileyServer();

// The marker of a failed download: the name without its trailing "."
// + ".$$$" ("y_01." -> "y_01.$$$").
std::string FailedMarkerName(const std::string& name);

inline constexpr const char* kSmileyTableFile = "smileyref.txt";

class SmileyDownloads : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxRunning = 4;

  // `folder`: the pictures' folder, ending with "/" (made when missing).
  SmileyDownloads(std::string folder, SmileyServer server, QObject* parent = nullptr);
  ~SmileyDownloads() override;

  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  void SetServer(SmileyServer server) { server_ = std::move(server); }
  // Per fetch: the connection wait and the whole-fetch deadline.
  void SetTimeouts(int connect_ms, int overall_ms);

  // Starts fetching a picture unless its file or its marker exists or it
  // is already on its way. True when a fetch started (or was queued).
  bool RequestPicture(const std::string& picture);
  // Starts fetching the smiley table (always, unless already on its way).
  bool RequestTable();

  bool InFlight(const std::string& name) const { return in_flight_.count(name) != 0; }
  bool Idle() const { return jobs_.Idle(); }
  void CancelAll();

 signals:
  // "Smiley File: <name> Finished Downloading" / "New Smiley Download Failed."
  void status(const std::string& text);
  void pictureArrived(const std::string& picture);
  void pictureFailed(const std::string& picture);
  void tableArrived();

 private:
  struct Outcome {
    bool stored = false;
  };
  bool Start(const std::string& name, const std::string& path);
  void Finish(const std::string& name, bool stored);

  std::string folder_;
  SmileyServer server_;
  int connect_ms_ = 10000;
  int overall_ms_ = 20000;
  std::set<std::string> in_flight_;
  WorkerJobs jobs_{kMaxRunning};
};

// The worker's half, callable without threads: fetches `path` and stores
// the answer in `folder` as `name` (or its marker). True when stored.
struct SmileyFetch {
  std::string folder;
  std::string name;
  std::string path;
  SmileyServer server;
  int connect_ms = 10000;
  int overall_ms = 20000;
};
bool RunSmileyFetch(const SmileyFetch& fetch, const CancelToken& cancel);
// Stores an answer as RunSmileyFetch does (the part without the network).
bool StoreSmileyAnswer(const std::string& folder, const std::string& name, const HttpFetchResult& answer);

}  // namespace zorbit
