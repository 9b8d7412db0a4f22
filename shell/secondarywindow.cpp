#include "shell/secondarywindow.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>

namespace filtrac {

void SetUpSecondaryWindow(QWidget* window, const QString& caption, const QRect& designedFrame) {
  window->setWindowTitle(caption);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  // Only the main window decides when the program ends.
  window->setAttribute(Qt::WA_QuitOnClose, false);
  window->resize(designedFrame.width() - kFrameExtraWidth,
                 designedFrame.height() - kFrameExtraHeight);
  window->move(designedFrame.topLeft());
}

void ShowSecondaryWindow(QWidget* window) {
  if (window->isVisible()) return;
  window->show();
  window->activateWindow();
}

void SetUpNoteArea(QPlainTextEdit* memo) {
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  QPalette palette = memo->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  memo->setPalette(palette);
}

}  // namespace filtrac
