/*
 * Draws a fixed set of smiley faces with QPainter on small transparent images and writes each one
 * into the pictures' folder as an RTF fragment made by ImageToRtf, stored under the face's name.
 * The kFaces table drives both BuiltinSmileyNames and WriteBuiltinSmileys, so the list of names
 * and the pictures written always match. A face is written only when no file of that name is
 * present.
 */
#include "chat_text/smileys/builtin_smileys.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <filesystem>

#include "chat_text/smileys/smiley_pictures.h"
#include "platform/atomic_file.h"

namespace zorbit {
namespace {

enum class Eyes { kDots, kWink, kClosed };
enum class Mouth { kSmile, kFrown, kGrin, kOpen, kFlat, kTongue, kKiss };

struct Face {
  const char* name;
  Eyes eyes;
  Mouth mouth;
  bool tear = false;
};

// Each name is the picture's file name, kept with its trailing "." as the table uses it. The store
// adds "bmp" for a waiting bitmap ("y_01." becomes "y_01.bmp"), and FailedMarkerName turns it into
// "y_01.$$$".
constexpr Face kFaces[] = {
    {"y_01.", Eyes::kDots, Mouth::kSmile},  {"y_02.", Eyes::kDots, Mouth::kFrown},
    {"y_03.", Eyes::kWink, Mouth::kSmile},  {"y_03a.", Eyes::kWink, Mouth::kGrin},
    {"y_04.", Eyes::kDots, Mouth::kGrin},   {"y_09.", Eyes::kDots, Mouth::kTongue},
    {"y_10.", Eyes::kClosed, Mouth::kKiss}, {"y_11.", Eyes::kDots, Mouth::kOpen},
    {"y_17.", Eyes::kClosed, Mouth::kFrown, true}, {"y_18.", Eyes::kClosed, Mouth::kGrin},
    {"y_19.", Eyes::kDots, Mouth::kFlat},
};

// Side length in pixels. It is well under kMaxSmileySide, so ImageToRtf accepts every face.
constexpr int kSide = 18;

QImage Draw(const Face& face) {
  QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
  p.setBrush(QColor(0xff, 0xd7, 0x00));
  // The circle is inset by half a pixel so the 1-pixel outline stays inside the 18-pixel image.
  p.drawEllipse(QRectF(0.5, 0.5, kSide - 1.0, kSide - 1.0));
  const QPen ink(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap);
  p.setPen(ink);
  p.setBrush(Qt::black);
  switch (face.eyes) {
    case Eyes::kDots:
      p.drawEllipse(QPointF(6, 7), 1.2, 1.6);
      p.drawEllipse(QPointF(12, 7), 1.2, 1.6);
      break;
    case Eyes::kWink:
      p.drawEllipse(QPointF(6, 7), 1.2, 1.6);
      p.drawLine(QPointF(10.5, 7), QPointF(13.5, 7));
      break;
    case Eyes::kClosed:
      p.setBrush(Qt::NoBrush);
      // Qt arc angles are in sixteenths of a degree. 0 to 180*16 draws the upper half of each
      // small ellipse, which gives a closed eye.
      p.drawArc(QRectF(4.5, 6, 3, 2.5), 0, 180 * 16);
      p.drawArc(QRectF(10.5, 6, 3, 2.5), 0, 180 * 16);
      break;
  }
  p.setBrush(Qt::NoBrush);
  switch (face.mouth) {
    case Mouth::kSmile:
      // The arc starts at 200° and spans 140°, to 340°, so it covers the lower part of the ellipse
      // and curves up at the ends. The frown uses 20° to 160°, the upper part, placed lower on the
      // face.
      p.drawArc(QRectF(5, 7, 8, 6), 200 * 16, 140 * 16);
      break;
    case Mouth::kFrown:
      p.drawArc(QRectF(5, 11, 8, 5), 20 * 16, 140 * 16);
      break;
    case Mouth::kGrin:
    case Mouth::kTongue: {
      QPainterPath mouth;
      mouth.moveTo(5, 10.5);
      mouth.lineTo(13, 10.5);
      // The path first draws a straight top edge from (5,10.5) to (13,10.5). It then sweeps -180°
      // on a circle of radius 4 centred at (9,10.5), from (13,10.5) down through (9,14.5) and back
      // to (5,10.5), which closes a filled half-disc.
      mouth.arcTo(QRectF(5, 6.5, 8, 8), 0, -180);
      p.setBrush(QColor(0x60, 0x10, 0x10));
      p.drawPath(mouth);
      // The tongue is drawn after the dark mouth so it lies on top of the fill.
      if (face.mouth == Mouth::kTongue) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe0, 0x40, 0x50));
        p.drawEllipse(QPointF(9, 13.8), 2.0, 1.6);
      }
      break;
    }
    case Mouth::kOpen:
      p.drawEllipse(QPointF(9, 12.5), 1.8, 2.2);
      break;
    case Mouth::kFlat:
      p.drawLine(QPointF(6, 12.5), QPointF(12, 12.5));
      break;
    case Mouth::kKiss:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xd0, 0x10, 0x30));
      p.drawEllipse(QPointF(9, 12.5), 2.0, 1.5);
      break;
  }
  if (face.tear) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x80, 0xf0));
    p.drawEllipse(QPointF(13, 10.5), 1.1, 1.7);
  }
  // The painter is ended before the image is returned, so the image is no longer being painted on.
  p.end();
  return image;
}

}  // namespace

std::vector<std::string> BuiltinSmileyNames() {
  std::vector<std::string> out;
  for (const Face& f : kFaces) out.emplace_back(f.name);
  return out;
}

int WriteBuiltinSmileys(const std::string& folder) {
  int written = 0;
  for (const Face& face : kFaces) {
    const std::string path = folder + face.name;
    std::error_code ec;
    // If the check fails, the error code is set and the file is treated as missing, so the face is
    // written. An existing file, downloaded or hand-made, is skipped.
    if (std::filesystem::exists(path, ec)) continue;
    // Only successful atomic writes are counted.
    if (WriteFileAtomic(path, ImageToRtf(Draw(face)))) ++written;
  }
  return written;
}

}  // namespace zorbit
