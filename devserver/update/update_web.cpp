/*
 * Serves a release folder on the web port: build.txt, the executable "zorbit", a signed note
 * "zorbit.sig" and any listed files, with a fault mode that bends the executable and note replies.
 * SetRelease and SetListedFile store their input and call SignNote, which rebuilds the note and a
 * copy with a spoiled signature from an Ed25519 key made from seed_. Answer counts each name, then
 * routes it.
 */
#include "devserver/update/update_web.h"

#include "devserver/hex_text.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

namespace zorbit::devserver {
namespace {

std::string Sha256(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  // Returns the raw digest bytes, not hex; callers pass the result through HexText.
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

Key PrivateKey(std::string_view seed) {
  // The seed is used as the raw Ed25519 private key; a seed OpenSSL refuses yields a null Key,
  // which every caller tests.
  return Key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(seed.data()),
                                          seed.size()),
             &EVP_PKEY_free);
}

std::string Head(std::string_view status, std::string_view extra) {
  return "HTTP/1.1 " + std::string(status) + "\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n" +
         std::string(extra) + "\r\n";
}

}  // namespace

UpdateWeb::UpdateWeb() = default;

std::string UpdateWeb::PublicKeyOf(std::string_view seed) {
  const Key key = PrivateKey(seed);
  unsigned char out[32];
  std::size_t size = sizeof out;
  if (!key || EVP_PKEY_get_raw_public_key(key.get(), out, &size) != 1) return {};
  return std::string(reinterpret_cast<const char*>(out), size);
}

std::string UpdateWeb::Sign(std::string_view seed, std::string_view message) {
  const Key key = PrivateKey(seed);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char sig[64];
  std::size_t size = sizeof sig;
  // Ed25519 signs in one pass with no separate digest, so init gets a null digest and
  // EVP_DigestSign takes the whole message; any failure gives "".
  if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), sig, &size, reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(sig), size);
}

void UpdateWeb::SetRelease(std::string build, std::string executable, std::string_view seed) {
  build_ = std::move(build);
  executable_ = std::move(executable);
  seed_ = std::string(seed);
  SignNote();
}

void UpdateWeb::SetListedFile(const std::string& name, std::string body) {
  // files_ serves the body, while listed_ keeps the order of first listing, which fixes the order
  // of the note's file lines; a known path gets its new body in place.
  files_[name] = body;
  bool known = false;
  for (auto& [path, listed] : listed_) {
    if (path == name) {
      listed = body;
      known = true;
    }
  }
  if (!known) listed_.emplace_back(name, std::move(body));
  SignNote();
}

void UpdateWeb::SignNote() {
  // With no seed the note is left as it was, empty until a seed is set, and "zorbit.sig" then
  // falls through to files_ or the 404 page.
  if (seed_.empty()) return;
  const std::string values = "build=" + build_ + "\nlength=" + std::to_string(executable_.size()) +
                             "\nsha256=" + HexText(Sha256(executable_)) + "\n";
  std::string file_lines;
  std::string signed_lines;
  for (const auto& [path, body] : listed_) {
    // Each listed file gives "<size> <hex sha256> <path>"; the note shows it after "file=", but
    // the signed text carries it after "listed=".
    const std::string entry = std::to_string(body.size()) + " " + HexText(Sha256(body)) + " " + path + "\n";
    file_lines += "file=" + entry;
    signed_lines += "listed=" + entry;
  }
  // The signed text names the file and the values, as the updater rebuilds it.
  const std::string signature = Sign(seed_, "zorbitupdate release\nfile=zorbit\n" + values + signed_lines);
  note_ = values + file_lines + "signature=" + HexText(signature) + "\n";
  std::string forged = signature;
  // Flipping the lowest bit of the first byte keeps a well-formed signature that no longer
  // verifies; if signing failed, both notes carry an empty signature.
  if (!forged.empty()) forged[0] = static_cast<char>(forged[0] ^ 1);
  bad_note_ = values + file_lines + "signature=" + HexText(forged) + "\n";
}

std::string UpdateWeb::BuildInfo() const {
  if (!build_info_.empty()) return build_info_;
  return "//*version*// \r\n" + build_ + "\r\n13 December 2026\r\n//*Text*//\r\nBuild " + build_ +
         ": a steadier client.\r\n";
}

int UpdateWeb::Requests(const std::string& name) const {
  const auto it = requests_.find(name);
  return it == requests_.end() ? 0 : it->second;
}

WebAnswer UpdateWeb::ExecutableAnswer() const {
  const std::string length = std::to_string(executable_.size());
  switch (fault_) {
    case UpdateFault::kShortBody:
      // The body is one byte shorter than the announced Content-Length.
      return {Head("200 OK", "Content-Length: " + length + "\r\n") + executable_.substr(0, executable_.size() - 1)};
    case UpdateFault::kLongBody:
      return {Head("200 OK", "Content-Length: " + length + "\r\n") + executable_ + "!"};
    case UpdateFault::kNoLength:
      return {Head("200 OK", "") + executable_};
    case UpdateFault::kLowercaseLength:
      return {Head("200 OK", "content-length: " + length + "\r\n") + executable_};
    case UpdateFault::kOverflowLength:
      // A 30-digit length, too large for any 64-bit count.
      return {Head("200 OK", "Content-Length: 184467440737095516160000000000\r\n") + executable_};
    case UpdateFault::kSplitStatusLine: {
      WebAnswer answer{Head("200 OK", "Content-Length: " + length + "\r\n") + executable_};
      answer.first_piece = 7;  // "HTTP/1."
      answer.pace_ms = 50;
      return answer;
    }
    case UpdateFault::kGzipBody:
      // The body is labelled gzip but is the plain executable.
      return {Head("200 OK", "Content-Length: " + length + "\r\nContent-Encoding: gzip\r\n") + executable_};
    case UpdateFault::kNeverCloses: {
      // Only half the body is sent and the connection stays open, so the declared length is never
      // reached.
      WebAnswer answer{Head("200 OK", "Content-Length: " + length + "\r\n") + executable_.substr(0, executable_.size() / 2)};
      answer.keep_open = true;
      return answer;
    }
    case UpdateFault::kDrip: {
      WebAnswer answer{Head("200 OK", "Content-Length: " + length + "\r\n") + executable_};
      answer.pace_bytes = 1;
      answer.pace_ms = 500;
      return answer;
    }
    case UpdateFault::kNone:
    case UpdateFault::kBadSignature:
      // kBadSignature changes only the zorbit.sig reply, so the executable is served normally.
      break;
  }
  return {Head("200 OK", "Content-Length: " + length + "\r\n") + executable_};
}

std::optional<WebAnswer> UpdateWeb::Answer(std::string_view head) {
  const std::string_view target = GetTarget(head);
  if (target.substr(0, kFolder.size()) != kFolder) return std::nullopt;
  const std::string name(target.substr(kFolder.size()));
  // Counts by name within the folder, unlike SmileyWeb's full paths, and before routing, so 404s
  // count too.
  ++requests_[name];
  if (name == "build.txt") {
    if (fault_ == UpdateFault::kNeverCloses) {
      // HTTP/1.0 with no Content-Length and an open connection gives the client no sign that the
      // body has ended.
      WebAnswer answer{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + BuildInfo()};
      answer.keep_open = true;
      return answer;
    }
    return WebAnswer{OkAnswer(BuildInfo())};
  }
  // With no executable set, "zorbit" falls through to files_ and then the 404 page.
  if (name == "zorbit" && !executable_.empty()) return ExecutableAnswer();
  if (name == "zorbit.sig" && !note_.empty()) {
    return WebAnswer{OkAnswer(fault_ == UpdateFault::kBadSignature ? bad_note_ : note_)};
  }
  if (const auto it = files_.find(name); it != files_.end()) return WebAnswer{OkAnswer(it->second)};
  std::string page = "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1><p>";
  page.append(420, '.');
  page += "</p></body></html>";
  return WebAnswer{"HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Type: text/html\r\nContent-Length: " +
                   std::to_string(page.size()) + "\r\n\r\n" + page};
}

}  // namespace zorbit::devserver
