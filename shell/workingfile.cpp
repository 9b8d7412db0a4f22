#include "shell/workingfile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdlib>

namespace filtrac {

std::filesystem::path WorkingFilePath() {
#ifdef _WIN32
  return std::filesystem::path(L"c:\\mes documents\\prog\\test.cut");
#else
  const QString documents =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
          .filePath(QStringLiteral("prog/test.cut"));
  // Qt reads the home folder's name as UTF-8, so a name that is not valid UTF-8 is lost in
  // its text; what lies under the home folder is joined to the name's own bytes instead.
  const QString home = QDir::homePath();
  const char* homeBytes = std::getenv("HOME");
  if (homeBytes != nullptr && homeBytes[0] != '\0' && documents.startsWith(home + '/')) {
    return std::filesystem::path(homeBytes) /
           QFile::encodeName(documents.mid(home.size() + 1)).toStdString();
  }
  return QFile::encodeName(documents).toStdString();
#endif
}

}  // namespace filtrac
