#include "release_note.h"

#include <openssl/evp.h>

#include <charconv>
#include <map>
#include <memory>

#include "ascii_text.h"

namespace zorbitupdate {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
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
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<ReleaseNote> ReadReleaseNote(std::string_view text) {
  if (text.size() > kMaxNoteBytes) return std::nullopt;
  std::map<std::string, std::string, std::less<>> values;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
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
  if (length->empty() || length->size() > 12) return std::nullopt;
  for (char c : *length) {
    if (!IsDigit(c)) return std::nullopt;
    note.length = note.length * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (note.length == 0 || note.length > kMaxExecutableBytes) return std::nullopt;
  if (sha->size() != 64 || !FromHex(*sha)) return std::nullopt;
  for (char c : *sha) note.sha256.push_back(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
  const std::optional<std::string> signature = sig->size() == 128 ? FromHex(*sig) : std::nullopt;
  if (!signature) return std::nullopt;
  note.signature = *signature;
  return note;
}

std::string SignedText(std::string_view file_name, const ReleaseNote& note) {
  return "zorbitupdate release\nfile=" + std::string(file_name) + "\nbuild=" + note.build +
         "\nlength=" + std::to_string(note.length) + "\nsha256=" + note.sha256 + "\n";
}

bool VerifySignature(std::string_view public_key, std::string_view message, std::string_view signature) {
  if (public_key.size() != 32 || signature.size() != 64) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                  reinterpret_cast<const unsigned char*>(public_key.data()), public_key.size()),
      &EVP_PKEY_free);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

}  // namespace zorbitupdate
