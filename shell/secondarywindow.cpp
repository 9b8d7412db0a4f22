#include "shell/secondarywindow.h"

#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace filtrac {

SecondaryWindow::SecondaryWindow(const Design& design, QWidget* parent)
    : QWidget(parent), Memo1(new QPlainTextEdit(this)), okButton_(new QPushButton(this)) {
  setObjectName(design.name);
  setWindowTitle(design.caption);
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Only the main window decides when the program ends.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(design.frame.width() - kFrameExtraWidth, design.frame.height() - kFrameExtraHeight);
  move(design.frame.topLeft());

  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(design.memo);
  Memo1->setTabChangesFocus(true);

  okButton_->setObjectName(design.okName);
  okButton_->setText("Ok");
  okButton_->setGeometry(design.ok);
  connect(okButton_, &QPushButton::clicked, this, &SecondaryWindow::OkClick);
}

void SecondaryWindow::ShowWindow() {
  if (isVisible()) return;
  show();
  activateWindow();
}

void SecondaryWindow::ShowNote(std::span<const char* const> lines) {
  QStringList text;
  for (const char* line : lines) text.append(QString::fromUtf8(line));
  Memo1->setPlainText(text.join(u'\n'));
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  QPalette palette = Memo1->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
  Memo1->setPalette(palette);
}

void SecondaryWindow::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    OkClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SecondaryWindow::OkClick() {
  hide();
}

}  // namespace filtrac
