/*
 * Builds and saves the screenshot. ScreenShotPath chooses the file, ComposeScreenShot lays the
 * window over a black canvas, and SaveScreenShot encodes that canvas as JPEG in memory and only
 * then writes it.
 */
#include "web/screen_shot.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include <filesystem>

#include "web/picture_files.h"

namespace zorbit::web {

std::string ScreenShotPath(const std::string& app_dir, const std::string& name) {
  if (name.empty()) return {};
  return PathInFolder(app_dir + "screenshots", name + ".jpg");
}

QImage ComposeScreenShot(const QImage& window, QSize screen) {
  // expandedTo keeps the larger width and the larger height, so a 1280x900 window on a 1024x768
  // screen gives 1280x900 and the window is never cropped.
  const QSize size = screen.expandedTo(window.size());
  if (size.isEmpty()) return {};
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  painter.drawImage(0, 0, window);
  return picture;
}

bool SaveScreenShot(const QImage& picture, const std::string& path) {
  if (picture.isNull() || path.empty()) return false;
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  // Encoding before touching the disk means a failed encode creates neither the folder nor a file.
  if (!picture.save(&buffer, "JPEG")) return false;
  EnsureFolder(std::filesystem::path(path).parent_path().string());
  return StoreDownload(path, std::string_view(jpeg.constData(), static_cast<std::size_t>(jpeg.size())));
}

}  // namespace zorbit::web
