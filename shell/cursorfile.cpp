#include "shell/cursorfile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include "commandline/version.h"

namespace filtrac {

namespace {

// The file starts with a 6-byte directory (reserved 0, type 2 for cursors, entry count), then
// 16-byte entries; in a cursor, an entry's planes and bit-count fields hold the hotspot.
constexpr qsizetype kDirectorySize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr quint16 kCursorType = 2;
// The picture: a 40-byte bitmap header, then 32-bit BGRA rows bottom-up, then the 1-bit AND
// mask; the header's height counts both bitmaps. Our files hold nothing else.
constexpr qsizetype kHeaderSize = 40;
constexpr int kMaxSide = 256;

quint16 Read16(const QByteArray& data, qsizetype at) {
  return static_cast<quint16>(static_cast<quint8>(data[at]) | static_cast<quint8>(data[at + 1])
                                                                  << 8);
}

quint32 Read32(const QByteArray& data, qsizetype at) {
  return static_cast<quint32>(Read16(data, at)) | static_cast<quint32>(Read16(data, at + 2)) << 16;
}

// The picture at `at`, `size` bytes long, or a null image when it is not one we make. Read
// here rather than through an image plugin, whose loading is a noticeable part of start-up,
// for one 32x32 picture.
QImage DecodePicture(const QByteArray& data, qsizetype at, qsizetype size) {
  if (size < kHeaderSize || Read32(data, at) != kHeaderSize) return {};
  const qint32 width = static_cast<qint32>(Read32(data, at + 4));
  const qint32 doubleHeight = static_cast<qint32>(Read32(data, at + 8));
  const quint16 planes = Read16(data, at + 12), bits = Read16(data, at + 14);
  const quint32 compression = Read32(data, at + 16);
  if (width <= 0 || width > kMaxSide || doubleHeight != 2 * width) return {};
  if (planes != 1 || bits != 32 || compression != 0) return {};
  const int height = width;
  const qsizetype maskRow = (width + 31) / 32 * 4;
  if (kHeaderSize + (width * 4 + maskRow) * height > size) return {};

  QImage image(width, height, QImage::Format_ARGB32);
  const qsizetype pixels = at + kHeaderSize;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const qsizetype row = pixels + qsizetype{height - 1 - y} * width * 4;
    for (int x = 0; x < width; ++x) {
      const qsizetype p = row + qsizetype{x} * 4;
      line[x] = qRgba(static_cast<quint8>(data[p + 2]), static_cast<quint8>(data[p + 1]),
                      static_cast<quint8>(data[p]), static_cast<quint8>(data[p + 3]));
    }
  }
  return image;
}

}  // namespace

QCursor LoadCursorFile(const QString& path) {
  const QCursor arrow(Qt::ArrowCursor);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return arrow;
  const QByteArray data = file.readAll();
  if (data.size() < kDirectorySize + kEntrySize) return arrow;
  if (Read16(data, 0) != 0 || Read16(data, 2) != kCursorType || Read16(data, 4) == 0) return arrow;

  const qsizetype entry = kDirectorySize;
  const int hotX = Read16(data, entry + 4);
  const int hotY = Read16(data, entry + 6);
  // The entry must lie inside the file: a file cut short is refused here, whatever the image
  // reader would make of the rest.
  const quint64 imageSize = Read32(data, entry + 8);
  const quint64 imageOffset = Read32(data, entry + 12);
  if (imageOffset + imageSize > static_cast<quint64>(data.size())) return arrow;

  const QImage image =
      DecodePicture(data, static_cast<qsizetype>(imageOffset), static_cast<qsizetype>(imageSize));
  if (image.isNull()) return arrow;
  if (hotX >= image.width() || hotY >= image.height()) return arrow;
  return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

QString FindCursorFile(const QString& name) {
  return FindCursorFile(name, QCoreApplication::applicationDirPath());
}

QString FindCursorFile(const QString& name, const QString& programDir) {
  const QString candidates[] = {
      programDir + "/bin/" + name,
      programDir + "/" + kDataFolderFromPrograms + "/bin/" + name,
  };
  for (const QString& candidate : candidates) {
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return candidates[0];
}

QString ModeCursorFile(Mode mode) {
  switch (mode) {
    case Mode::Add:
      return QStringLiteral("add.cur");
    case Mode::Modify:
      return QStringLiteral("cross.cur");
    case Mode::MoveZoom:
      break;
  }
  return QStringLiteral("move.cur");
}

QCursor ModeCursor(Mode mode, const QString& programDir) {
  return LoadCursorFile(FindCursorFile(ModeCursorFile(mode), programDir));
}

}  // namespace filtrac
