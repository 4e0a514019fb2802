/*
 * Finds the login-encryption library by path, loads it once and caches the handle for the process.
 * When no copy loads, it writes the copy embedded as a Qt resource to that path and loads again.
 * EncryptChallenge resolves the export on each call, hands it two zeroed buffers and turns each
 * into text up to its first zero byte.
 */
#include "protocol/login/encrypt_challenge.h"

#include <QFile>
#include <QLibrary>
#include <QString>
#include <array>
#include <map>
#include <mutex>

#include "platform/app_dir.h"
#include "platform/atomic_file.h"

// The resource is compiled into this static library; make sure the linker
// keeps it and Qt registers it.
static void InitEncryptionResource() { Q_INIT_RESOURCE(ymsgv12); }

namespace zorbit {
namespace {

using EncryptFn = void (*)(const char*, const char*, const char*, char*, char*, int);

constexpr std::size_t kBufferSize = 80;

std::string PathIn(const std::string& folder) {
  return (folder.empty() ? AppDir() : folder) + kEncryptionLibraryFile;
}

// Loaded libraries by path. They stay loaded for the life of the process.
std::mutex& LibraryMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, QLibrary*>& Libraries() {
  // Allocated and never freed, so neither the map nor its libraries are torn down at exit.
  static auto* libraries = new std::map<std::string, QLibrary*>;
  return *libraries;
}

bool TryLoad(const std::string& path, QLibrary*& out) {
  auto& libraries = Libraries();
  // A path already loaded is reused without touching the file again.
  if (auto it = libraries.find(path); it != libraries.end()) {
    out = it->second;
    return true;
  }
  auto* library = new QLibrary(QString::fromStdString(path));
  if (!library->load()) {
    // A failed load is not cached, so the next call tries the file again.
    delete library;
    return false;
  }
  libraries[path] = library;
  out = library;
  return true;
}

QLibrary* Load(const std::string& folder) {
  // The lock spans the whole sequence, so two threads cannot both write the built-in copy to one
  // path.
  std::lock_guard lock(LibraryMutex());
  const std::string path = PathIn(folder);
  QLibrary* library = nullptr;
  if (TryLoad(path, library)) return library;
  const std::string bytes = BuiltInEncryptionLibrary();
  // When the resource is empty or the write fails, no second load is tried.
  if (bytes.empty() || !WriteFileAtomic(path, bytes)) return nullptr;
  if (TryLoad(path, library)) return library;
  return nullptr;
}

std::string TextUpToZero(const std::array<char, kBufferSize>& buffer) {
  std::size_t n = 0;
  while (n < buffer.size() && buffer[n] != '\0') ++n;
  return std::string(buffer.data(), n);
}

}  // namespace

std::string BuiltInEncryptionLibrary() {
  InitEncryptionResource();
  QFile resource(QStringLiteral(":/ymsgv12"));
  if (!resource.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = resource.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool LoadEncryptionLibrary(const std::string& folder) { return Load(folder) != nullptr; }

ChallengeResults EncryptChallenge(const std::string& id, const std::string& password,
                                  const std::string& challenge, const std::string& folder) {
  QLibrary* library = Load(folder);
  if (library == nullptr) return {};
  const auto encrypt = reinterpret_cast<EncryptFn>(library->resolve(kEncryptionExport));
  if (encrypt == nullptr) return {};
  // One spare zero byte past each buffer guards against a library that
  // fills all 80 bytes without a closing zero.
  std::array<char, kBufferSize + 1> buffer1{};
  std::array<char, kBufferSize + 1> buffer2{};
  encrypt(id.c_str(), password.c_str(), challenge.c_str(), buffer1.data(), buffer2.data(), 1);
  std::array<char, kBufferSize> out1{};
  std::array<char, kBufferSize> out2{};
  // Only the first 80 bytes are kept; the spare byte is dropped here.
  std::copy_n(buffer1.begin(), kBufferSize, out1.begin());
  std::copy_n(buffer2.begin(), kBufferSize, out2.begin());
  return {TextUpToZero(out1), TextUpToZero(out2)};
}

}  // namespace zorbit
