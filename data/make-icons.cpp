// Writes the installed icon files from the picture a program paints:
//     filtrac-make-icons DIR NAME PICTURE SIZE...
// gives DIR/hicolor/scalable/apps/NAME.svg and DIR/hicolor/SxS/apps/NAME.png for each SIZE,
// of the editor's picture (PICTURE "cutter") or the wing designer's ("wing").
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
  const QString kind = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
  if (argc < 5 || (kind != "cutter" && kind != "wing")) {
    std::fprintf(stderr, "usage: filtrac-make-icons DIR NAME cutter|wing SIZE...\n");
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + "/hicolor/";
  const QString name = QString::fromLocal8Bit(argv[2]);
  const std::vector<filtrac::IconShape>& picture =
      kind == "wing" ? filtrac::WingIcon() : filtrac::CutterIcon();

  const QString scalable = root + "scalable/apps/";
  const std::string svg = filtrac::IconSvg(picture, 256);
  bool ok = QDir().mkpath(scalable) &&
            WriteFile(scalable + name + ".svg", QByteArray::fromStdString(svg));
  for (int i = 4; i < argc && ok; ++i) {
    const int side = QString::fromLocal8Bit(argv[i]).toInt(&ok);
    const QString folder = root + QString("%1x%1/apps/").arg(side);
    ok = ok && side > 0 && QDir().mkpath(folder) &&
         filtrac::IconImage(side, picture).save(folder + name + ".png", "PNG");
  }
  if (!ok) {
    std::fprintf(stderr, "filtrac-make-icons: cannot write the icons in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
