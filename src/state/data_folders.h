#pragma once
// The sub-folders of the program folder. Each is one level deep and is made
// (without parents) when the feature that needs it first does; existing
// folders are found under any letter case.
#include <string>
#include <string_view>

namespace zorbit {

enum class DataFolder {
  Voice,        // "voice": the voice-conference control
  Logs,         // "logs": chat logs, one file per day
  Skins,        // "skins": skin files
  Visagio,      // "visagio": avatar pictures
  RtfImages,    // "rtfimages": smiley pictures and tables, welcome picture
  CheetaAvs,    // "cheeta_avs": another client's avatar pictures
  Cache,        // "cache": profile.html and downloaded pictures
  ProfilePics,  // "ProfilePics": profile pictures
  Screenshots,  // "screenshots"
  Shared,       // "shared": files offered by the file share
  Downloads,    // "downloads": received files
  Sounds,       // "sounds": wave files, never created
};

// The spelling used when the folder is created.
std::string_view FolderName(DataFolder f);

// `app_dir` + the folder as it exists on disk (any letter case) + "/", or
// with the created spelling when it does not exist yet. Empty `app_dir`
// means AppDir().
std::string FolderPath(DataFolder f, const std::string& app_dir = {});

// Makes the folder when it is missing (one level; the program folder must
// exist). Returns its path ending with "/", or an empty text on failure.
std::string EnsureFolder(DataFolder f, const std::string& app_dir = {});

// When "Zorbit.jpg" (any letter case) is in the program folder, moves it to
// "rtfimages/zorbit.jpg", making "rtfimages" when needed. Returns whether a
// picture was moved.
bool MoveWelcomePicture(const std::string& app_dir = {});

// Deletes every partial download (a file whose name ends with ".$$$") left in
// "visagio", "rtfimages" and "cheeta_avs", under any spelling of those
// folders. Called at shutdown. Returns the number of files removed.
int DeletePartialDownloads(const std::string& app_dir = {});

}  // namespace zorbit
