#pragma once
// The build-information file of the update server ("build.txt") read as
// the update window shows it:
//   "//*version*//" + three characters, then the latest build on the first
//   line and the release date on the second; the text after "//*Text*//"
//   (and its line end) is shown; the text after an optional "//header//"
//   (less one character) is added as a line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbit {

// A build number: digits with an optional fraction ("204", "205.5"), read
// the same in every locale; nullopt for anything else.
std::optional<double> ParseBuildNumber(std::string_view text);

struct BuildInfoReport {
  std::string latest;               // shown under "Latest Build"; empty without a version block
  bool newer = false;               // the latest build is a number above the own one
  std::vector<std::string> lines;   // for the text area, in order
};

BuildInfoReport ReadBuildInfo(std::string_view text, std::string_view own_build);

}  // namespace zorbit
