#include "shell/cursorfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "editor/version.h"

namespace filtrac {

namespace {

// The file starts with a 6-byte directory (reserved 0, type 2 for cursors, entry count), then
// 16-byte entries; in a cursor, an entry's planes and bit-count fields hold the hotspot.
constexpr qsizetype kDirectorySize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr quint16 kCursorType = 2;

quint16 Read16(const QByteArray& data, qsizetype at) {
  return static_cast<quint16>(static_cast<quint8>(data[at]) | static_cast<quint8>(data[at + 1])
                                                                  << 8);
}

quint32 Read32(const QByteArray& data, qsizetype at) {
  return static_cast<quint32>(Read16(data, at)) | static_cast<quint32>(Read16(data, at + 2)) << 16;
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

  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "cur");
  const QImage image = reader.read();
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
