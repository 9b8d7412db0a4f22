#include "shell/workingfile.h"

#include <QDir>
#include <QStandardPaths>

namespace filtrac {

QString WorkingFilePath() {
#ifdef _WIN32
  return QStringLiteral("c:\\mes documents\\prog\\test.cut");
#else
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .filePath(QStringLiteral("prog/test.cut"));
#endif
}

}  // namespace filtrac
