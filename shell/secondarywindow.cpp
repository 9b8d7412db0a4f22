#include "shell/secondarywindow.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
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

void SetUpNoteArea(QPlainTextEdit* memo, const QRect& geometry,
                   std::span<const char* const> lines) {
  memo->setObjectName("Memo1");
  memo->setGeometry(geometry);
  QStringList text;
  for (const char* line : lines) text.append(QString::fromUtf8(line));
  memo->setPlainText(text.join(u'\n'));
  memo->setReadOnly(true);
  memo->setFrameShape(QFrame::NoFrame);
  QPalette palette = memo->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  memo->setPalette(palette);
}

void SetUpOkButton(QPushButton* button, const char* name, const QRect& geometry) {
  button->setObjectName(name);
  button->setText("Ok");
  button->setGeometry(geometry);
}

}  // namespace filtrac
