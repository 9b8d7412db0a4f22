// The mode pointer shapes: the cursor files beside the program load with their hotspots, and
// anything that is not a sound cursor file falls back to the arrow.
#include <gtest/gtest.h>

#include <ostream>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "shell/cursorfile.h"

namespace filtrac {
namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(file.write(data), data.size());
}

struct ShapeCase {
  Mode mode;
  const char* name;
  QPoint hotspot;
  QPoint black[2];  // inside the shape
  QPoint white[2];  // on its outline
};

// Names the case in test names and failures by its file.
void PrintTo(const ShapeCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapeFile : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeFile, TheModesShapeLoadsBesideTheProgramWithItsHotspot) {
  const ShapeCase& c = GetParam();
  const QString path = FindCursorFile(c.name);
  EXPECT_EQ(path, QCoreApplication::applicationDirPath() + "/bin/" + c.name);

  EXPECT_EQ(ModeCursorFile(c.mode), c.name);
  const QCursor cursor = ModeCursor(c.mode, QCoreApplication::applicationDirPath());
  ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.hotSpot(), c.hotspot);
  const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(32, 32));
  // The file's own reader gives exactly what the toolkit's cursor plugin makes of the file.
  const QImage plugin = QImage::fromData(ReadAll(path), "cur").convertToFormat(image.format());
  ASSERT_EQ(plugin.size(), image.size());
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb a = image.pixel(x, y), b = plugin.pixel(x, y);
      // Fully clear pixels may differ in their unseen colour.
      if (qAlpha(a) != 0 || qAlpha(b) != 0) {
        EXPECT_EQ(a, b) << x << ',' << y;
      }
    }
  }

  for (const QPoint& p : c.black)
    EXPECT_EQ(image.pixel(p), qRgba(0, 0, 0, 255)) << p.x() << ',' << p.y();
  for (const QPoint& p : c.white)
    EXPECT_EQ(image.pixel(p), qRgba(255, 255, 255, 255)) << p.x() << ',' << p.y();
  for (const QPoint& p : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
    EXPECT_EQ(qAlpha(image.pixel(p)), 0) << p.x() << ',' << p.y();

  // Nothing half transparent or grey: every pixel is clear, black or white.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb px = image.pixel(x, y);
      const bool clear = qAlpha(px) == 0;
      const bool solid = qAlpha(px) == 255 && (px == qRgb(0, 0, 0) || px == qRgb(255, 255, 255));
      EXPECT_TRUE(clear || solid) << x << ',' << y << ": " << std::hex << px;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ShapeFile,
    ::testing::Values(
        // A plus three pixels thick, arms to 8 pixels from the centre.
        ShapeCase{Mode::Add, "add.cur", {15, 15}, {{15, 15}, {23, 15}}, {{24, 15}, {17, 17}}},
        // One-pixel lines to 11 pixels from the centre.
        ShapeCase{Mode::Modify, "cross.cur", {15, 15}, {{15, 15}, {15, 26}}, {{27, 15}, {16, 16}}},
        // Shafts ending in heads; the head's widest row is 7 pixels out.
        ShapeCase{Mode::MoveZoom, "move.cur", {15, 15}, {{4, 15}, {22, 19}}, {{15, 3}, {22, 20}}}),
    [](const auto& info) { return QString(info.param.name).section('.', 0, 0).toStdString(); });

QByteArray Patched(QByteArray data, qsizetype at, quint16 value) {
  data[at] = static_cast<char>(value & 0xff);
  data[at + 1] = static_cast<char>(value >> 8);
  return data;
}

TEST(CursorFile, AnythingButASoundCursorGivesTheArrow) {
  const QByteArray good = ReadAll(FindCursorFile("add.cur"));
  ASSERT_EQ(good.size(), 4286);

  QByteArray png;
  QBuffer pngBuffer(&png);
  ASSERT_TRUE(pngBuffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(QImage::fromData(good, "cur").save(&pngBuffer, "PNG"));

  const struct {
    const char* what;
    QByteArray data;
  } cases[] = {
      {"empty", QByteArray()},
      {"directory only", good.left(22)},
      {"cut in the picture", good.left(2000)},
      {"cut in the mask", good.chopped(1)},
      {"a picture of another kind", png},
      {"an icon, not a cursor", Patched(good, 2, 1)},
      {"no entries", Patched(good, 4, 0)},
      {"image placed beyond the end", Patched(good, 18, 0x1000)},
      {"image longer than the file", Patched(good, 16, 1)},
      {"hotspot right of the picture", Patched(good, 10, 32)},
      {"hotspot below the picture", Patched(good, 12, 32)},
      // The picture's header, at byte 22.
      {"not a bitmap header", Patched(good, 22, 12)},
      {"8 bits a pixel", Patched(good, 36, 8)},
      {"compressed", Patched(good, 38, 3)},
      {"not two bitmaps high", Patched(good, 30, 32)},
      {"bigger than the file", Patched(Patched(good, 26, 64), 30, 128)},
  };

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(LoadCursorFile(dir.filePath("missing.cur")).shape(), Qt::ArrowCursor);
  EXPECT_EQ(LoadCursorFile(dir.path()).shape(), Qt::ArrowCursor) << "a folder";

  // The untouched copy loads, so each failure below is the patch's doing.
  WriteAll(dir.filePath("good.cur"), good);
  ASSERT_EQ(LoadCursorFile(dir.filePath("good.cur")).shape(), Qt::BitmapCursor);
  const QByteArray lastColumn = Patched(good, 10, 31);
  WriteAll(dir.filePath("edge.cur"), lastColumn);
  EXPECT_EQ(LoadCursorFile(dir.filePath("edge.cur")).hotSpot(), QPoint(31, 15));

  for (const auto& c : cases) {
    const QString path = dir.filePath("shape.cur");
    WriteAll(path, c.data);
    EXPECT_EQ(LoadCursorFile(path).shape(), Qt::ArrowCursor) << c.what;
  }
}

TEST(CursorFile, FoundBesideTheProgramThenInTheDataFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString program = root.filePath("prefix/bin");
  const QString beside = program + "/bin/add.cur";
  const QString installed = program + "/../share/filtrac/bin/add.cur";
  QDir().mkpath(program);

  EXPECT_EQ(FindCursorFile("add.cur", program), beside) << "neither: the first place";
  WriteAll(root.filePath("prefix/share/filtrac/bin/add.cur"), "x");
  EXPECT_EQ(FindCursorFile("add.cur", program), installed);
  WriteAll(beside, "x");
  EXPECT_EQ(FindCursorFile("add.cur", program), beside) << "both: the one beside the program";
  EXPECT_EQ(FindCursorFile("move.cur", program), program + "/bin/move.cur");

  // The current directory is never looked at.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root.path()));
  WriteAll(root.filePath("bin/cross.cur"), "x");
  EXPECT_EQ(FindCursorFile("cross.cur", program), program + "/bin/cross.cur");
  QDir::setCurrent(before);
}

}  // namespace
}  // namespace filtrac
