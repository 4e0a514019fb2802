/*
 * Finds, creates and cleans the program's data sub-folders. Every path starts from
 * FolderOrAppDir(app_dir). FolderPath prefers a folder that already exists under any letter case
 * and falls back to the spelling used for creation. EnsureFolder and the clean-up functions build
 * on these lookups.
 */
#include "state/data_folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/app_dir.h"
#include "platform/file_case.h"

namespace zorbit {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EndsWithPartial(std::string_view name) {
  constexpr std::string_view kSuffix = ".$$$";
  return name.size() >= kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix;
}

}  // namespace

std::string_view FolderName(DataFolder f) {
  switch (f) {
    case DataFolder::Voice: return "voice";
    case DataFolder::Logs: return "logs";
    case DataFolder::Skins: return "skins";
    case DataFolder::Visagio: return "visagio";
    case DataFolder::RtfImages: return "rtfimages";
    case DataFolder::CheetaAvs: return "cheeta_avs";
    case DataFolder::Cache: return "cache";
    case DataFolder::ProfilePics: return "ProfilePics";
    case DataFolder::Screenshots: return "screenshots";
    case DataFolder::Shared: return "shared";
    case DataFolder::Downloads: return "downloads";
    case DataFolder::Sounds: return "sounds";
  }
  return "";
}

std::string FolderPath(DataFolder f, const std::string& app_dir) {
  const std::string base = FolderOrAppDir(app_dir);
  const std::string name(FolderName(f));
  // The first spelling that is a directory wins; a plain file with the folder's name is skipped.
  for (const std::string& p : FindAllSpellings(base, name))
    if (IsFolder(p)) return p + "/";
  return base + name + "/";
}

std::string EnsureFolder(DataFolder f, const std::string& app_dir) {
  const std::string path = FolderPath(f, app_dir);
  const std::string bare = path.substr(0, path.size() - 1);
  if (IsFolder(bare)) return path;
  // When mkdir fails but the folder now exists, someone made it between the check and the call,
  // and that counts as success.
  if (::mkdir(bare.c_str(), 0777) != 0 && !IsFolder(bare)) return {};
  return path;
}

bool MoveWelcomePicture(const std::string& app_dir) {
  const std::string base = FolderOrAppDir(app_dir);
  const std::string picture = FindPathAnyCase(base, "Zorbit.jpg");
  if (picture.empty() || IsFolder(picture)) return false;
  const std::string folder = EnsureFolder(DataFolder::RtfImages, base);
  if (folder.empty()) return false;
  return ::rename(picture.c_str(), (folder + "zorbit.jpg").c_str()) == 0;
}

int DeletePartialDownloads(const std::string& app_dir) {
  const std::string base = FolderOrAppDir(app_dir);
  int removed = 0;
  for (DataFolder f : {DataFolder::Visagio, DataFolder::RtfImages, DataFolder::CheetaAvs}) {
    for (const std::string& folder : FindAllSpellings(base, std::string(FolderName(f)))) {
      if (!IsFolder(folder)) continue;
      // Names are gathered first and deleted only after closedir, so the directory is not changed
      // while readdir walks it.
      std::vector<std::string> doomed;
      if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
          if (EndsWithPartial(e->d_name)) doomed.emplace_back(folder + "/" + e->d_name);
        ::closedir(d);
      }
      for (const std::string& p : doomed) {
        struct stat st {};
        // lstat removes a link named "x.$$$" itself rather than its target, and a directory with
        // that ending is kept. Only successful unlinks are counted.
        if (::lstat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(p.c_str()) == 0) ++removed;
      }
    }
  }
  return removed;
}

}  // namespace zorbit
