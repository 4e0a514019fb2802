#pragma once
// The signed note published beside a new client executable (its file name
// + ".sig"): the build, the exact length and the SHA-256 of the executable,
// and an Ed25519 signature over them. Lines of "key=value":
//   build=205
//   length=52428800
//   sha256=<64 hex digits>
//   signature=<128 hex digits>
// The signature covers the canonical text of the first three values and
// the executable's name (SignedText), so it cannot be replayed for another
// file, build or length.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbitupdate {

struct ReleaseNote {
  std::string build;  // digits with an optional fraction
  std::uint64_t length = 0;
  std::string sha256;     // 64 lower-case hex digits
  std::string signature;  // 64 bytes
};

inline constexpr std::size_t kMaxNoteBytes = 4096;
// The largest executable the updater installs.
inline constexpr std::uint64_t kMaxExecutableBytes = 1ull << 30;

// Reads a note (at most kMaxNoteBytes; CR LF or LF lines); nullopt when a
// value is missing, repeated or malformed.
std::optional<ReleaseNote> ReadReleaseNote(std::string_view text);

// The bytes the signature covers.
std::string SignedText(std::string_view file_name, const ReleaseNote& note);

// Whether `signature` is a valid Ed25519 signature of `message` by the
// 32-byte `public_key`.
bool VerifySignature(std::string_view public_key, std::string_view message, std::string_view signature);

// A build number: digits with an optional fraction ("205", "205.5"), read
// the same in every locale; nullopt for anything else.
std::optional<double> BuildNumber(std::string_view text);

// Lower-case hex of bytes, and back (nullopt when not hex).
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view hex);

}  // namespace zorbitupdate
