#include "shell/errorbox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <new>

#include "numbers/errors.h"

namespace filtrac {

QString ApplicationTitle() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  const QString stem = name.section('.', 0, 0);
  return stem.left(1) + stem.mid(1).toLower();
}

namespace {

int deferrals = 0;
QStringList waiting;  // messages of the boxes that a deferral held back, in order
bool queued = false;  // `OpenWaitingBoxes` is queued or running

void OpenErrorBox(const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message + '.', QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

// A queued call runs from the event loop, once the call in progress has returned.
void QueueWaitingBoxes();

void OpenWaitingBoxes() {
  if (deferrals > 0) {  // run from inside a deferral after all: wait for its end again
    QueueWaitingBoxes();
    return;
  }
  while (!waiting.isEmpty()) OpenErrorBox(waiting.takeFirst());
  queued = false;
}

void QueueWaitingBoxes() {
  QMetaObject::invokeMethod(QCoreApplication::instance(), OpenWaitingBoxes, Qt::QueuedConnection);
}

}  // namespace

void ShowErrorBox(const QString& message) {
  if (deferrals == 0) {
    OpenErrorBox(message);
    return;
  }
  if (!waiting.contains(message)) waiting.append(message);
  if (!queued) {
    queued = true;
    QueueWaitingBoxes();
  }
}

ErrorBoxDeferral::ErrorBoxDeferral(bool active) : active_(active) {
  if (active_) ++deferrals;
}

ErrorBoxDeferral::~ErrorBoxDeferral() {
  if (active_) --deferrals;
}

bool ErrorBoxDeferral::Active() {
  return deferrals > 0;
}

bool ErrorBoxDeferral::Waiting() {
  return queued;
}

void ShowError(const std::exception& error) {
  if (const auto* own = dynamic_cast<const Error*>(&error)) {
    const std::string& message = own->message();
    ShowErrorBox(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
  } else if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
    ShowErrorBox(QStringLiteral("Mémoire insuffisante"));
  } else {
    ShowErrorBox(QString::fromUtf8(error.what()));
  }
}

}  // namespace filtrac
