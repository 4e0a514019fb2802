/*
 * Finds and starts the outside voice helper and the webcam programs that lie in the application
 * folder. Program names are looked up in that folder without regard to letter case. Argument lists
 * are built value by value and handed to a ProgramStarter. By default that starter starts the
 * program detached, and a caller can pass its own starter instead.
 */
#include "voice/voice_launchers.h"

#include <QFileInfo>
#include <QProcess>

#include "platform/file_case.h"

namespace zorbit {
namespace {

// Converts with the local 8-bit encoding and the string's explicit size, so an embedded null byte
// does not end the text early.
QString Q(const std::string& s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }

// No separator is added, so `app_dir` must already end with one for the result to name a file
// inside it.
std::string InAppDir(const std::string& app_dir, const std::string& name) {
  const std::string found = FindPathAnyCase(app_dir, name);
  // When no match in any letter case exists, the plain concatenation is returned, so the caller
  // still has a path to report.
  return found.empty() ? app_dir + name : found;
}

}  // namespace

ProgramStarter DetachedStarter() {
  return [](const QString& program, const QStringList& arguments) { QProcess::startDetached(program, arguments); };
}

bool LaunchVoiceHelper(const std::string& app_dir, const VoiceLaunchValues& v, const ProgramStarter& start) {
  std::string program = FindPathAnyCase(app_dir, "Iexplorer.exe");
  if (program.empty()) program = FindPathAnyCase(app_dir, "YPager.exe");
  if (program.empty()) return false;
  const std::string sep = "-+-";
  // The four values travel as one argument, each wrapped by the separator: id "a", room "r", space
  // "s" and key "k" give "-+-a-+-r-+-s-+-k-+-".
  start(Q(program), {Q(sep + v.ownId + sep + v.room + sep + v.roomSpace + sep + v.voiceAuth + sep)});
  return true;
}

QStringList WebcamViewerArguments(const std::string& own_id, const std::string& view_as,
                                  const std::string& viewed, const std::string& cam, const std::string& token) {
  return {Q(own_id), Q(view_as), Q(viewed), Q(cam), Q(token)};
}

QStringList WebcamBroadcasterArguments(const std::string& own_id, const std::string& token, const std::string& cam,
                                       const std::string& room) {
  return {Q(own_id), Q(token), Q(cam), Q(room)};
}

std::string WebcamBroadcasterPath(const std::string& app_dir) { return InAppDir(app_dir, "zorbitcambc.exe"); }

std::string WebcamViewerPath(const std::string& app_dir) { return InAppDir(app_dir, "zorbitcam.exe"); }

bool LaunchIfPresent(const std::string& program, const QStringList& arguments, const ProgramStarter& start) {
  const QFileInfo file(Q(program));
  if (program.empty() || !file.isFile()) return false;
  start(Q(program), arguments);
  return true;
}

}  // namespace zorbit
