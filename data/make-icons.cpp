// Writes the installed icon files from the picture the program paints:
//     filtrac-make-icons DIR NAME SIZE...
// gives DIR/hicolor/scalable/apps/NAME.svg and DIR/hicolor/SxS/apps/NAME.png for each SIZE.
#include <QByteArray>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: filtrac-make-icons DIR NAME SIZE...\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor/";
  const QString name = QString::fromLocal8Bit(argv[2]);

  const QString scalable = root + "scalable/apps/";
  const std::string svg = filtrac::IconSvg(filtrac::CutterIcon(), 256);
  bool ok = QDir().mkpath(scalable) &&
            WriteFile(scalable + name + ".svg", QByteArray::fromStdString(svg));
  for (int i = 3; i < argc && ok; ++i) {
    const int side = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    const QString folder = root + QString("%1x%1/apps/").arg(side);
    ok = ok && side > 0 && QDir().mkpath(folder) &&
         filtrac::IconImage(side).save(folder + name + ".png", "PNG");
  }
  if (!ok) {
    std::fprintf(stderr, "filtrac-make-icons: cannot write the icons in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
