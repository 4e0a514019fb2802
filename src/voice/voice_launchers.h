#pragma once
// The outside voice helper ("Launch Voice"). Programs get their arguments as a list and are
// started directly, never through a shell, so no value can become a
// command. The result of a start is not checked.
#include <QStringList>

#include <functional>
#include <string>

namespace zorbit {

// Starts `program` with `arguments` (detached).
using ProgramStarter = std::function<void(const QString& program, const QStringList& arguments)>;
ProgramStarter DetachedStarter();

struct VoiceLaunchValues {
  std::string ownId, room, roomSpace, voiceAuth;
};

// "Launch Voice": "Iexplorer.exe" in `app_dir` (any letter case), else
// "YPager.exe", with one argument "-+-" id "-+-" room "-+-" space "-+-"
// key "-+-". False (nothing started) when neither exists.
bool LaunchVoiceHelper(const std::string& app_dir, const VoiceLaunchValues& v, const ProgramStarter& start);

}  // namespace zorbit
