#pragma once
// The signed note published beside a new client executable (its file name
// + ".sig"): the build, the exact length and the SHA-256 of the executable,
// the other files of the release, and an Ed25519 signature over them.
// Lines of "key=value":
//   build=205
//   length=52428800
//   sha256=<64 hex digits>
//   file=<length> <64 hex digits> <path>   (any number, none at all too)
//   signature=<128 hex digits>
// A "file" line lists a data file of the release ("config.ini",
// "rtfimages/smileyref.txt") that "/update <path>" and "Get Latest Build"
// may install: only a listed file is installed, and only with exactly that
// length and SHA-256. The signature covers the canonical text of the
// values and the executable's name (SignedText), so it cannot be replayed
// for another file, build or length. Each listed file adds a line
// "listed=<length> <sha256> <path>" to the signed text, so a note without
// "file" lines is signed over the same text as before they existed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbitupdate {

// A data file the note lists: its path below the program folder ("/"
// between parts, confined as ConfinedFileName confines "/update <file>"),
// its exact length and SHA-256.
struct ListedFile {
  std::string path;
  std::uint64_t length = 0;
  std::string sha256;  // 64 lower-case hex digits
};

struct ReleaseNote {
  std::string build;  // digits with an optional fraction
  std::uint64_t length = 0;
  std::string sha256;     // 64 lower-case hex digits
  std::vector<ListedFile> files;  // in the note's order, no path twice
  std::string signature;  // 64 bytes
};

inline constexpr std::size_t kMaxNoteBytes = 16 * 1024;
// The most "file" lines a note may hold.
inline constexpr std::size_t kMaxListedFiles = 64;
// The largest executable the updater installs.
inline constexpr std::uint64_t kMaxExecutableBytes = 1ull << 30;
// The largest data file a note may list.
inline constexpr std::uint64_t kMaxListedFileBytes = 64ull << 20;
// Where the smiley table lies below the program folder; "Get Latest Build"
// installs it when the note lists it.
inline constexpr std::string_view kSmileyTablePath = "rtfimages/smileyref.txt";

// Reads a note (at most kMaxNoteBytes; CR LF or LF lines); nullopt when a
// value is missing, repeated or malformed, or a listed file is malformed,
// outside the folder, a program, listed twice or one too many.
std::optional<ReleaseNote> ReadReleaseNote(std::string_view text);

// The note's entry for `path` (as ConfinedFileName gives it), or null.
const ListedFile* FindListedFile(const ReleaseNote& note, std::string_view path);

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
