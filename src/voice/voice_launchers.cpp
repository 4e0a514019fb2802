#include "voice/voice_launchers.h"

#include <QProcess>

#include "platform/file_case.h"

namespace zorbit {
namespace {

QString Q(const std::string& s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

ProgramStarter DetachedStarter() {
  return [](const QString& program, const QStringList& arguments) { QProcess::startDetached(program, arguments); };
}

bool LaunchVoiceHelper(const std::string& app_dir, const VoiceLaunchValues& v, const ProgramStarter& start) {
  std::string program = FindPathAnyCase(app_dir, "Iexplorer.exe");
  if (program.empty()) program = FindPathAnyCase(app_dir, "YPager.exe");
  if (program.empty()) return false;
  const std::string sep = "-+-";
  start(Q(program), {Q(sep + v.ownId + sep + v.room + sep + v.roomSpace + sep + v.voiceAuth + sep)});
  return true;
}

}  // namespace zorbit
