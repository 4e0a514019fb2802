/*
 * Decides whether a file is a wave file worth playing by reading at most its first 4096 bytes. It
 * checks the RIFF header, the declared sizes against the real file size, and the format fields of
 * the first "fmt " chunk found in those bytes.
 */
#include "shell/app/wave_check.h"

#include <filesystem>
#include <system_error>

#include "platform/atomic_file.h"

namespace zorbit {
namespace {

// Little-endian: the bytes 10 00 00 00 give 16.
std::uint32_t Le32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

std::uint16_t Le16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    static_cast<unsigned char>(s[at + 1]) << 8);
}

constexpr std::size_t kHeadBytes = 4096;

}  // namespace

bool LooksLikePlayableWave(const std::string& head, std::uint64_t file_size) {
  if (file_size > kMaxWaveBytes || head.size() < 12) return false;
  if (head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WAVE") != 0) return false;
  // The RIFF size leaves out the 8-byte "RIFF"-plus-size header, so a file of 1000 bytes may
  // declare at most 992.
  if (static_cast<std::uint64_t>(Le32(head, 4)) + 8 > file_size) return false;
  // Walk the chunks inside what was read, looking for "fmt ".
  std::size_t at = 12;
  while (at + 8 <= head.size()) {
    const std::uint32_t size = Le32(head, at + 4);
    if (static_cast<std::uint64_t>(at) + 8 + size > file_size) return false;
    if (head.compare(at, 4, "fmt ") == 0) {
      // Needs the 16 fixed bytes of the chunk body inside `head`; bits per sample sits 14 bytes
      // into the body, at at + 22.
      if (size < 16 || at + 8 + 16 > head.size()) return false;
      const std::uint16_t format = Le16(head, at + 8);
      const std::uint16_t channels = Le16(head, at + 10);
      const std::uint32_t rate = Le32(head, at + 12);
      const std::uint16_t bits = Le16(head, at + 22);
      return (format == 1 || format == 3) && channels >= 1 && channels <= 8 && rate >= 1000 &&
             rate <= 384000 && bits >= 8 && bits <= 32;
    }
    // An odd-sized chunk carries a pad byte, so a 25-byte chunk at 12 moves the walk to 12+8+25+1
    // = 46. A chunk that reaches past the bytes read ends the search with false.
    const std::uint64_t next = static_cast<std::uint64_t>(at) + 8 + size + (size & 1);
    if (next > head.size()) return false;
    at = static_cast<std::size_t>(next);
  }
  return false;
}

bool IsPlayableWaveFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const std::uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  std::string head;
  if (!ReadFileBounded(path, kHeadBytes, head)) return false;
  return LooksLikePlayableWave(head, size);
}

}  // namespace zorbit
