#pragma once
// The update check as a subsystem of the running client. "Check Latest
// Version" fetches "build.txt" from the update server as a worker job (the
// shared HTTP reader: a complete answer, bounded, no content coding) and
// reports what the update window shows; a newer build is offered.
// "Get Latest Build" starts zorbitupdate from the folder of the client's
// executable, with the requested file ("/update <file>") as its argument;
// the smiley table comes with the release then, installed by the updater
// only when its signed note lists it, never from an unsigned answer. The
// beacon lets that updater find the client, ask it to close and to re-read
// a smiley table it installed. Registers "updates" (the window) and
// "/update". Widget-free: the window ("Check For Latest Updates....") is
// bound in shell/ui/update_binding.cpp.
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/worker_jobs.h"
#include "shell/update/client_beacon.h"
#include "shell/update/update_server.h"

namespace zorbit {

class CommandRegistry;

class UpdateSubsystem : public QObject {
  Q_OBJECT
 public:
  // Starts a program with arguments; false when it could not be started.
  using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

  explicit UpdateSubsystem(UpdateServer server = LoadUpdateServer(), QObject* parent = nullptr);
  ~UpdateSubsystem() override;

  void RegisterCommands(CommandRegistry& commands);
  // What "Get Latest Smiley File" calls to fetch the smiley table.
  void SetSmileyTableFetch(std::function<void()> fetch) { smiley_table_ = std::move(fetch); }
  // What re-reads the smiley table the updater put in place.
  void SetSmileyTableReload(std::function<void()> reload) { smiley_reload_ = std::move(reload); }
  // The folder zorbitupdate is looked for in (the executable's folder by
  // default), and how it is started (detached by default).
  void SetUpdaterFolder(std::string folder) { updater_folder_ = std::move(folder); }
  void SetLauncher(Launcher launch) { launch_ = std::move(launch); }
  void SetTimeouts(int connect_ms, int overall_ms);
  const UpdateServer& server() const { return server_; }
  const std::string& ownBuild() const { return own_build_; }

  // Lets the updater find this client (the folder of the executable, or
  // `folder`).
  bool StartBeacon();
  bool StartBeacon(const std::string& folder);

  // "Check Latest Version" (also the start-up check).
  void CheckLatestVersion();
  bool checking() const { return checking_; }
  // "Get Latest Build": the updater.
  void GetLatestBuild();
  // "Get Latest Smiley File", once the user agreed.
  void GetLatestSmileyFile();
  // The file "/update" asked for ("": the client's executable).
  void SetRequestedFile(std::string file) { requested_file_ = std::move(file); }
  const std::string& requestedFile() const { return requested_file_; }
  // The maker's web page ("Visit Zorbit's WebSite ").
  std::string WebSite() const;

  void Close();

 signals:
  void windowWanted();
  // A check started: the text area empties.
  void checkStarted();
  void textLine(const std::string& line);
  void latestBuild(const std::string& build);
  // The latest build is newer: "There's a new version out would you like
  // to download it?"
  void newerBuildOffered();
  // "zorbitupdate.exe not found...." and the like.
  void message(const std::string& text);
  // The updater asks the client to close.
  void closeRequested();

 private:
  std::string UpdaterPath() const;

  UpdateServer server_;
  std::string own_build_;
  std::string updater_folder_;
  std::string requested_file_;
  std::function<void()> smiley_table_;
  std::function<void()> smiley_reload_;
  Launcher launch_;
  int connect_ms_ = 10000;
  int overall_ms_ = 20000;
  bool checking_ = false;
  bool closed_ = false;
  ClientBeacon beacon_;
  WorkerJobs jobs_{1};
};

}  // namespace zorbit
