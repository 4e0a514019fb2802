/*
 * Keeps file names from outside inside their folder, writes downloads through a partial file, and
 * decodes pictures with Qt's QImageReader only after checking the size stated in their header.
 */
#include "web/picture_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zorbit::web {
namespace {

// reader.size() comes from the header without decoding; an unknown, zero or over-large size gives
// a null image before read() takes pixel memory.
QImage ReadWith(QImageReader& reader, int max_side) {
  const QSize size = reader.size();
  if (!size.isValid() || size.width() <= 0 || size.height() <= 0 || size.width() > max_side ||
      size.height() > max_side) {
    return {};
  }
  QImage image;
  if (!reader.read(&image)) return {};
  return image;
}

}  // namespace

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string PathInFolder(const std::string& folder, std::string_view name) {
  if (!IsSafeFileName(name)) return {};
  namespace fs = std::filesystem;
  // The joined path must normalise back to a direct child of the folder; otherwise the result is
  // empty.
  fs::path base = fs::path(folder).lexically_normal();
  if (!base.has_filename()) base = base.parent_path();  // "dir/" is "dir"
  const fs::path full = (base / std::string(name)).lexically_normal();
  if (full.parent_path() != base) return {};
  return full.string();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

void EnsureFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
}

bool StoreDownload(const std::string& path, std::string_view bytes) {
  // The bytes go to the partial name first, so `path` never names a half-written file; a failed
  // write or rename removes the partial file.
  const std::string partial = path + kPartialSuffix;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

// The temporary stream creates or truncates the marker to an empty file and closes it at once.
void MarkFailed(const std::string& path) { std::ofstream(path + kPartialSuffix, std::ios::trunc); }

QImage DecodeBounded(std::string_view bytes, int max_side) {
  // The buffer reads from `data`, which outlives the reader within this call.
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return ReadWith(reader, max_side);
}

QImage LoadBounded(const std::string& path, int max_side) {
  QImageReader reader(QString::fromStdString(path));
  return ReadWith(reader, max_side);
}

}  // namespace zorbit::web
