#pragma once
// The update server of the bundled server, on its web port, below
// "/~zorbit/update/":
//   build.txt    the build information (the "//*version*//" and
//                "//*Text*//" markers the client's check reads)
//   zorbit       the client executable of the release, when one is set
//   zorbit.sig   its signed note: build, length, SHA-256, a "file" line
//                (length, SHA-256, path) per listed file, and an Ed25519
//                signature by the release's signing key
//   <any name>   a named file added with SetListedFile (served and listed
//                in the note) or SetFile (served only)
// The fault switches make the executable's answer (and, for kNeverCloses,
// the build information too) misbehave on purpose. Every request is
// counted by its file name.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devserver/listeners.h"

namespace zorbit::devserver {

enum class UpdateFault {
  kNone,
  kShortBody,        // one byte less than the Content-Length, then close
  kLongBody,         // one byte more than the Content-Length
  kNoLength,         // no Content-Length
  kLowercaseLength,  // "content-length:" (a sound answer)
  kOverflowLength,   // a Content-Length of 30 digits
  kSplitStatusLine,  // the status line cut in two writes (a sound answer)
  kGzipBody,         // "Content-Encoding: gzip" over a body of the right length
  kBadSignature,     // the note's signature does not match
  kNeverCloses,      // half the executable, then silence; the build
                     // information without length, never closed
  kDrip,             // the executable's answer one byte every 500 ms
};

class UpdateWeb {
 public:
  static constexpr std::string_view kFolder = "/~zorbit/update/";

  UpdateWeb();

  // The web route: answers the update folder, nothing else.
  std::optional<WebAnswer> Answer(std::string_view head);

  // The release offered: its build (shown in build.txt and signed in the
  // note) and executable, signed with the 32-byte Ed25519 `seed`.
  void SetRelease(std::string build, std::string executable, std::string_view seed);
  // Only the build information (no executable).
  void SetLatestBuild(std::string build) { build_ = std::move(build); }
  // The whole build information text instead of the generated one.
  void SetBuildInfo(std::string text) { build_info_ = std::move(text); }
  void SetFault(UpdateFault fault) { fault_ = fault; }
  // A file served for "/update <name>"; its answer is a plain 200. Not
  // listed in the note (or, after SetListedFile, served other than
  // listed).
  void SetFile(const std::string& name, std::string body) { files_[name] = std::move(body); }
  // The file is served no more (a 404); a listing stays.
  void RemoveFile(const std::string& name) { files_.erase(name); }
  // A file of the release: served, and listed in the signed note with its
  // length and SHA-256 (the note is signed again; a release must be set,
  // before or after).
  void SetListedFile(const std::string& name, std::string body);

  const std::string& note() const { return note_; }
  int Requests(const std::string& name) const;

  // The Ed25519 public key of a 32-byte seed; the signature of a message.
  static std::string PublicKeyOf(std::string_view seed);
  static std::string Sign(std::string_view seed, std::string_view message);

 private:
  std::string BuildInfo() const;
  WebAnswer ExecutableAnswer() const;
  void SignNote();

  std::string build_ = "204";
  std::string build_info_;
  std::string executable_;
  std::string note_;
  std::string bad_note_;
  UpdateFault fault_ = UpdateFault::kNone;
  std::string seed_;
  std::map<std::string, std::string> files_;
  // Listed files in the order they were added: path and listed body.
  std::vector<std::pair<std::string, std::string>> listed_;
  std::map<std::string, int> requests_;
};

}  // namespace zorbit::devserver
