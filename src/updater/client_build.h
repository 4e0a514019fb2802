#pragma once
// The build of a client executable, read from the file itself: the client
// carries its build number after the marker "//*zorbit build*//", ended by
// a NUL byte (platform/build_number.cpp). The updater compares the offered
// build with the file it would replace, not with what a process says.
#include <optional>
#include <string>
#include <string_view>

namespace zorbitupdate {

inline constexpr std::string_view kBuildStampMarker = "//*zorbit build*//";

// The build number of the file at `path`: the text between the marker and
// the next NUL, a build number as BuildNumber reads it (at most 32 bytes).
// nullopt when the file cannot be read, is larger than the largest
// executable, holds no such stamp, or holds stamps that disagree. Read in
// bounded pieces.
std::optional<std::string> ReadClientBuild(const std::string& path);

// The same over bytes in memory (the whole file).
std::optional<std::string> FindClientBuild(std::string_view bytes);

}  // namespace zorbitupdate
