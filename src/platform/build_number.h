#pragma once
// The client's build number: the welcome text and "%build" show it.
namespace zorbit {

inline constexpr const char* kBuildNumber = "204";

}  // namespace zorbit
