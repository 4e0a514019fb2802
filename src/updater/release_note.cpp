/*
 * Parses and checks a signed release note. ReadReleaseNote splits the text into key=value lines.
 * Only "file" may repeat, and each such line is read by ReadListedFile; build, length, sha256 and
 * signature are required, and hashes are lowered to one case. SignedText rebuilds from the parsed
 * note the exact text the signature covers, and VerifySignature checks an Ed25519 signature over
 * it with OpenSSL. A field therefore counts toward the signature only if SignedText writes it.
 * ToHex, FromHex and BuildNumber are shared helpers for these checks.
 */
#include "release_note.h"

#include <openssl/evp.h>

#include <charconv>
#include <map>
#include <memory>

#include "ascii_text.h"
#include "update_source.h"

namespace zorbitupdate {
namespace {

// Returns -1 for a non-hex character; both letter cases are accepted.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to 12 digits, no sign.
std::optional<std::uint64_t> NoteNumber(std::string_view s) {
  // Twelve digits keep the value below 10^12, far from overflow. Leading zeros are allowed, so
  // "007" gives 7.
  if (s.empty() || s.size() > 12) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

// 64 hex digits, as lower case.
std::optional<std::string> NoteSha256(std::string_view s) {
  // FromHex checks that every character is hex; its bytes are discarded.
  if (s.size() != 64 || !FromHex(s)) return std::nullopt;
  std::string out;
  // Lowering the case makes the value compare equal to ToHex output, so "AB" becomes "ab".
  for (char c : s) out.push_back(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
  return out;
}

// "<length> <sha256> <path>"; the path must be confined and written the
// way ConfinedFileName writes it.
std::optional<ListedFile> ReadListedFile(std::string_view value) {
  // The length and the hash end at the first two spaces, so the path, which is the rest of the
  // line, may hold spaces.
  const std::size_t first = value.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = value.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  ListedFile file;
  const std::optional<std::uint64_t> length = NoteNumber(value.substr(0, first));
  const std::optional<std::string> sha = NoteSha256(value.substr(first + 1, second - first - 1));
  const std::string_view path = value.substr(second + 1);
  const std::optional<std::string> confined = ConfinedFileName(path);
  // Requiring *confined == path refuses any path that ConfinedFileName would rewrite, so the
  // listed name is exactly the name used.
  if (!length || *length > kMaxListedFileBytes || !sha || !confined || *confined != path) return std::nullopt;
  file.path = *confined;
  file.length = *length;
  file.sha256 = *sha;
  return file;
}

}  // namespace

std::string ToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // The high nibble is written first, then the low one, so byte 0x3f gives "3f".
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
  // An odd count, or any non-hex pair, gives nullopt rather than a partial result.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

std::optional<double> BuildNumber(std::string_view text) {
  // At most nine digits before and after the point.
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  const auto digits = [](std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
      if (!IsDigit(c)) return false;
    }
    return true;
  };
  if (!digits(whole) || (dot != std::string_view::npos && !digits(fraction))) return std::nullopt;
  double value = 0;
  // from_chars parses the already-checked text as a double and must consume all of it.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<ReleaseNote> ReadReleaseNote(std::string_view text) {
  // The size cap is checked before any parsing.
  if (text.size() > kMaxNoteBytes) return std::nullopt;
  std::map<std::string, std::string, std::less<>> values;
  std::vector<ListedFile> files;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Lines may end in CRLF or LF. Blank lines are skipped, and any other line without '=' refuses
    // the whole note.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    if (line.substr(0, eq) == "file") {
      // The one key that repeats: one line per listed file.
      std::optional<ListedFile> file = ReadListedFile(line.substr(eq + 1));
      // A repeated path, or more than kMaxListedFiles entries, refuses the note.
      if (!file || files.size() >= kMaxListedFiles) return std::nullopt;
      for (const ListedFile& f : files) {
        if (f.path == file->path) return std::nullopt;
      }
      files.push_back(std::move(*file));
      continue;
    }
    // Keys are kept exactly as written, so "build" and "Build" are different keys. Keys other than
    // the four read below are accepted and ignored.
    if (!values.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1))).second) {
      return std::nullopt;  // a value given twice
    }
  }
  const auto get = [&](std::string_view key) -> const std::string* {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  };
  const std::string *build = get("build"), *length = get("length"), *sha = get("sha256"), *sig = get("signature");
  if (!build || !length || !sha || !sig || !BuildNumber(*build)) return std::nullopt;
  ReleaseNote note;
  note.build = *build;
  const std::optional<std::uint64_t> length_value = NoteNumber(*length);
  // A zero length is refused, as is one above kMaxExecutableBytes.
  if (!length_value || *length_value == 0 || *length_value > kMaxExecutableBytes) return std::nullopt;
  note.length = *length_value;
  const std::optional<std::string> sha_value = NoteSha256(*sha);
  if (!sha_value) return std::nullopt;
  note.sha256 = *sha_value;
  note.files = std::move(files);
  // 128 hex digits give the 64 bytes of an Ed25519 signature.
  const std::optional<std::string> signature = sig->size() == 128 ? FromHex(*sig) : std::nullopt;
  if (!signature) return std::nullopt;
  note.signature = *signature;
  return note;
}

// The file name passed in is part of the signed text, so a note verifies only for the name it was
// signed with. Listed files appear as "listed=" lines, not "file=" lines.
std::string SignedText(std::string_view file_name, const ReleaseNote& note) {
  std::string text = "zorbitupdate release\nfile=" + std::string(file_name) + "\nbuild=" + note.build +
                     "\nlength=" + std::to_string(note.length) + "\nsha256=" + note.sha256 + "\n";
  // Each listed file after the executable's values, in the note's order.
  for (const ListedFile& f : note.files) {
    text += "listed=" + std::to_string(f.length) + " " + f.sha256 + " " + f.path + "\n";
  }
  return text;
}

// A linear search; paths are unique because ReadReleaseNote refuses repeats.
const ListedFile* FindListedFile(const ReleaseNote& note, std::string_view path) {
  for (const ListedFile& f : note.files) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

bool VerifySignature(std::string_view public_key, std::string_view message, std::string_view signature) {
  // Ed25519 keys are 32 bytes and signatures 64, so other sizes are refused before OpenSSL is
  // called.
  if (public_key.size() != 32 || signature.size() != 64) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                  reinterpret_cast<const unsigned char*>(public_key.data()), public_key.size()),
      &EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // The digest is null because Ed25519 is checked in one pass over the whole message by
  // EVP_DigestVerify, without update calls.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace zorbitupdate
