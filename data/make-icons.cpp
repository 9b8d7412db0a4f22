// Writes the installed icon files from the program's own picture:
//     filtrac-make-icons DIR NAME
// gives DIR/hicolor/scalable/apps/NAME.svg and DIR/hicolor/SxS/apps/NAME.png for each size S.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>

#include "shell/appicon.h"
#include "shell/iconpicture.h"

namespace {

bool WriteFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

bool MakeFolder(const QString& path) {
  return QDir().mkpath(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: filtrac-make-icons DIR NAME\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor/";
  const QString name = QString::fromLocal8Bit(argv[2]);

  const QString scalable = root + "scalable/apps/";
  const std::string svg = filtrac::IconSvg(filtrac::CutterIcon(), 256);
  bool ok =
      MakeFolder(scalable) && WriteFile(scalable + name + ".svg", QByteArray::fromStdString(svg));
  for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = root + QString("%1x%1/apps/").arg(side);
    ok = ok && MakeFolder(folder) && filtrac::IconImage(side).save(folder + name + ".png", "PNG");
  }
  if (!ok) {
    std::fprintf(stderr, "filtrac-make-icons: cannot write the icons in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
