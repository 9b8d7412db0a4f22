/*
 * Builds a window in two stages: the constructor only records the designed geometry, and the child
 * widgets appear on first need. Showing the window or asking for the text area or button goes
 * through EnsureContents, which takes a null Memo1 to mean that nothing is built yet. Ok and
 * Escape both end in OkClick, which only hides, so the children and their text last until the next
 * showing.
 */
#include "shell/secondarywindow.h"

#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace filtrac {

SecondaryWindow::SecondaryWindow(const Design& design, QWidget* parent)
    : QWidget(parent), okName_(design.okName), memoGeometry_(design.memo), okGeometry_(design.ok) {
  setObjectName(design.name);
  setWindowTitle(design.caption);
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Only the main window decides when the program ends.
  setAttribute(Qt::WA_QuitOnClose, false);
  // resize() takes the client size while move() places the outer frame, so only the size is
  // reduced: a 408 x 327 frame gives a 400 x 300 client area.
  resize(design.frame.width() - kFrameExtraWidth, design.frame.height() - kFrameExtraHeight);
  move(design.frame.topLeft());
}

void SecondaryWindow::EnsureContents() const {
  // Building the parts changes no state that callers of the const accessors can see.
  if (Memo1 == nullptr) const_cast<SecondaryWindow*>(this)->MakeContents();
}

void SecondaryWindow::MakeContents() {
  // Memo1 is set before BuildContents runs, so an override that calls memo() or okButton() does
  // not start a second build.
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(memoGeometry_);
  Memo1->setTabChangesFocus(true);

  okButton_ = new QPushButton(this);
  okButton_->setObjectName(okName_);
  okButton_->setText("Ok");
  okButton_->setGeometry(okGeometry_);
  connect(okButton_, &QPushButton::clicked, this, &SecondaryWindow::OkClick);
  BuildContents();
}

QPlainTextEdit* SecondaryWindow::memo() const {
  EnsureContents();
  return Memo1;
}

QPushButton* SecondaryWindow::okButton() const {
  EnsureContents();
  return okButton_;
}

void SecondaryWindow::setVisible(bool visible) {
  // Children must exist before the base call shows the window, because Qt leaves a child added to
  // a visible parent hidden.
  if (visible) EnsureContents();
  QWidget::setVisible(visible);
}

void SecondaryWindow::ShowWindow() {
  if (isVisible()) return;
  show();
  activateWindow();
}

void SecondaryWindow::ShowNote(std::span<const char* const> lines) {
  QStringList text;
  for (const char* line : lines) text.append(QString::fromUtf8(line));
  // Uses Memo1 without building it, so call this from BuildContents or later.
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
