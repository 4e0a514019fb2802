/*
 * Reads the shared folder through Qt. ListSharedFiles keeps the regular, non-link files whose
 * names pass IsShareableName, sorted by name and capped at kMaxListedNames. FindSharedFile looks
 * the asked name up, ignoring case, in that same list, so only a listed file can ever be served.
 */
#include "peer/share_folder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "peer/share_wire.h"
#include "platform/file_case.h"

namespace zorbit {
namespace {

// Uses the local 8-bit encoding, the same one used to turn folder paths into QStrings, so names
// round-trip to disk paths.
std::string Bytes(const QString& s) {
  const QByteArray b = s.toLocal8Bit();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

}  // namespace

std::vector<std::string> ListSharedFiles(const std::string& folder) {
  std::vector<std::string> names;
  QDir dir(QString::fromLocal8Bit(folder.data(), static_cast<qsizetype>(folder.size())));
  if (!dir.exists()) return names;
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
  for (const QFileInfo& info : entries) {
    // The cap counts names kept, not entries seen, so skipped entries never use up places.
    if (names.size() >= kMaxListedNames) break;
    if (!info.isFile() || info.isSymLink()) continue;
    std::string name = Bytes(info.fileName());
    if (IsShareableName(name)) names.push_back(std::move(name));
  }
  return names;
}

std::optional<SharedFile> FindSharedFile(const std::string& folder, const std::string& name) {
  for (const std::string& listed : ListSharedFiles(folder)) {
    // The first listed match wins; the reply then carries the name as on disk, not as asked.
    if (!EqualsIgnoreCase(listed, name)) continue;
    const std::string path = folder + "/" + listed;
    const QFileInfo info(QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size())));
    // Checks the joined path again, so an entry that became a link or stopped being a file after
    // listing is refused.
    if (!info.isFile() || info.isSymLink()) return std::nullopt;
    return SharedFile{listed, path, static_cast<std::uint64_t>(info.size())};
  }
  return std::nullopt;
}

}  // namespace zorbit
