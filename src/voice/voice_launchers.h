#pragma once
// The outside voice helper ("Launch Voice") and the webcam viewer and
// broadcaster. Programs get their arguments as a list and are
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

// The webcam programs' arguments, one value each: an empty or blank-holding
// value keeps its own place instead of shifting the ones after it.
// Viewer: own id, view-as, viewed user, camera key, token.
QStringList WebcamViewerArguments(const std::string& own_id, const std::string& view_as,
                                  const std::string& viewed, const std::string& cam, const std::string& token);
// Broadcaster: own id, token, camera key, room.
QStringList WebcamBroadcasterArguments(const std::string& own_id, const std::string& token, const std::string& cam,
                                       const std::string& room);

// The broadcaster as it lies in `app_dir` ("zorbitcambc.exe", any letter
// case); `app_dir` + that name when it is not there.
std::string WebcamBroadcasterPath(const std::string& app_dir);
// The viewer's default path, found the same way ("zorbitcam.exe").
std::string WebcamViewerPath(const std::string& app_dir);

// Starts `program` when it names an existing file; false (nothing started)
// otherwise.
bool LaunchIfPresent(const std::string& program, const QStringList& arguments, const ProgramStarter& start);

}  // namespace zorbit
