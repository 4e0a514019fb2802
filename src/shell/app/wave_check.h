#pragma once
// Checks a wave file before it is handed to the sound system, so that a
// malformed or huge file is skipped quietly instead of played.
#include <cstdint>
#include <string>

namespace zorbit {

// Largest wave file `PlaySound` will play.
inline constexpr std::uint64_t kMaxWaveBytes = 8u * 1024 * 1024;

// True when `head` (the first bytes of a file of `file_size` bytes) is a
// RIFF/WAVE file whose RIFF size fits the file and the size cap, and that
// has a "fmt " chunk of PCM or IEEE float data.
bool LooksLikePlayableWave(const std::string& head, std::uint64_t file_size);

// Reads the start of the file and applies LooksLikePlayableWave.
bool IsPlayableWaveFile(const std::string& path);

}  // namespace zorbit
