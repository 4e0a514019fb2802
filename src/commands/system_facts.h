#pragma once
// What the system commands read from the machine: the system summary, a
// volume's free and total space, and how long the machine has been up.
#include <cstdint>
#include <string>

#include "commands/command_texts.h"

namespace zorbit {

SystemFacts ReadSystemFacts();

struct DiskSpace {
  std::uint64_t free = 0;   // bytes available to the user
  std::uint64_t total = 0;  // volume size
};
// Zeros when the root cannot be queried.
DiskSpace ReadDiskSpace(const std::string& root);
// The root "/diskspace" reports without an argument ("/", "C:/").
std::string DefaultDiskRoot();

// Seconds since the machine started.
std::int64_t SystemUptimeSeconds();

}  // namespace zorbit
