/*
 * Connects the update check, the updater launch and the beacon for the running client.
 * CheckLatestVersion runs one HTTP fetch of build.txt on a one-worker job queue. It turns the
 * answer, through ReadBuildInfo, into textLine, latestBuild and newerBuildOffered signals, and
 * checking_ blocks a second check while one is pending. GetLatestBuild makes sure the updater file
 * exists and starts it through the replaceable launcher. Once Close has run, the check, the
 * launch, the fetch's completion and the smiley reload all do nothing.
 */
#include "shell/update/update_subsystem.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <filesystem>

#include "platform/http/http_fetch.h"
#include "shell/update/build_info.h"
#include "platform/build_number.h"
#include "state/command_registry.h"

namespace zorbit {
namespace {

// build.txt bodies are capped at 64 KiB.
constexpr std::size_t kMaxBuildInfoBytes = 64 * 1024;

std::string UpdaterFileName() {
#ifdef Q_OS_WIN
  return "zorbitupdate.exe";
#else
  return "zorbitupdate";
#endif
}

// Default launcher: startDetached lets the updater keep running after this client exits, which
// matters because the updater can ask the client to close.
bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace

UpdateSubsystem::UpdateSubsystem(UpdateServer server, QObject* parent)
    : QObject(parent),
      server_(std::move(server)),
      own_build_(ClientBuildNumber()),
      launch_(&StartDetached),
      beacon_(own_build_) {
  // Queued, so the close runs from the event loop after Answer has returned, not inside the
  // socket's readyRead handling.
  connect(&beacon_, &ClientBeacon::closeRequested, this, &UpdateSubsystem::closeRequested, Qt::QueuedConnection);
  connect(&beacon_, &ClientBeacon::smileyTableReplaced, this, [this] {
    if (!closed_ && smiley_reload_) smiley_reload_();
  }, Qt::QueuedConnection);
}

UpdateSubsystem::~UpdateSubsystem() { Close(); }

void UpdateSubsystem::RegisterCommands(CommandRegistry& commands) {
  commands.Add({"updates", [this](const CommandCall&) { emit windowWanted(); }});
  // The requested file set here stays for later "Get Latest Build" runs until something sets it
  // again.
  commands.Add({"/update", [this](const CommandCall& call) {
                  SetRequestedFile(call.args);
                  GetLatestBuild();
                }});
}

void UpdateSubsystem::SetTimeouts(int connect_ms, int overall_ms) {
  connect_ms_ = connect_ms;
  overall_ms_ = overall_ms;
}

bool UpdateSubsystem::StartBeacon() { return StartBeacon(QCoreApplication::applicationDirPath().toStdString()); }

bool UpdateSubsystem::StartBeacon(const std::string& folder) { return beacon_.Listen(folder); }

void UpdateSubsystem::CheckLatestVersion() {
  // A click while a check is pending is ignored rather than queuing a second fetch.
  if (closed_ || checking_) return;
  checking_ = true;
  emit checkStarted();
  HttpFetchJob job;
  job.host = server_.host;
  job.port = server_.port;
  job.request = BuildInfoRequest(server_);
  job.connect_ms = connect_ms_;
  job.overall_ms = overall_ms_;
  job.limits.max_body = kMaxBuildInfoBytes;
  jobs_.Start(std::move(job), &FetchHttp, [this](JobOutcome<HttpFetchResult> out) {
    // checking_ is cleared before the closed_ test, so checking() turns false even for a fetch
    // that finishes after Close.
    checking_ = false;
    if (closed_) return;
    const HttpFetchResult& answer = out.result;
    // Two different messages: a transport failure or no answer at all, and an answer whose status
    // is not 200.
    if (!out.ok() || !answer.answered()) {
      emit textLine("Failed to get latest build information.");
      return;
    }
    if (answer.status != 200) {
      emit textLine("Error Getting Build Information...");
      return;
    }
    const BuildInfoReport report = ReadBuildInfo(answer.body, own_build_);
    // latest is empty when build.txt has no version block; the label then keeps its previous
    // value.
    if (!report.latest.empty()) emit latestBuild(report.latest);
    for (const std::string& line : report.lines) emit textLine(line);
    if (report.newer) emit newerBuildOffered();
  });
}

std::string UpdateSubsystem::UpdaterPath() const {
  std::string folder = updater_folder_.empty() ? QCoreApplication::applicationDirPath().toStdString() : updater_folder_;
  // The separator is added only when missing, so "/opt/z" and "/opt/z/" give the same path.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + UpdaterFileName();
}

void UpdateSubsystem::GetLatestBuild() {
  if (closed_) return;
  const std::string updater = UpdaterPath();
  std::error_code ec;
  // The error_code overload makes a missing or unreadable path return false instead of throwing.
  if (!std::filesystem::is_regular_file(updater, ec)) {
    emit message("zorbitupdate.exe not found....");
    return;
  }
  std::vector<std::string> args;
  // With no requested file, the updater starts without arguments.
  if (!requested_file_.empty()) args.push_back(requested_file_);
  if (!launch_(updater, args)) emit message("zorbitupdate.exe could not be started.");
}

void UpdateSubsystem::GetLatestSmileyFile() {
  if (smiley_table_) smiley_table_();
}

std::string UpdateSubsystem::WebSite() const {
  // The web page uses the update server's host and port.
  return "http://" + HttpHostValue(server_.host, server_.port) + "/~zorbit/";
}

void UpdateSubsystem::Close() {
  if (closed_) return;
  closed_ = true;
  // Pending jobs are cancelled first, then the beacon stops accepting requests from the updater.
  jobs_.CancelAll();
  beacon_.Stop();
}

}  // namespace zorbit

#include "moc_update_subsystem.cpp"
