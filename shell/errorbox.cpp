#include "shell/errorbox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "editor/errors.h"

namespace filtrac {

QString ApplicationTitle() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  const QString stem = name.section('.', 0, 0);
  return stem.left(1) + stem.mid(1).toLower();
}

void ShowErrorBox(const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message + '.', QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void ShowError(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Error*>(&error)) {
    const std::string& message = own->message();
    ShowErrorBox(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
  } else {
    ShowErrorBox(QString::fromUtf8(error.what()));
  }
}

}  // namespace filtrac
