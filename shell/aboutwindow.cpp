/*
 * Supplies the about window's fixed notice and its icon on top of the shared secondary window. The
 * label is created empty with the other contents and gets its picture in the show handler, which
 * uses the label directly, so the contents must be built by then.
 */
#include "shell/aboutwindow.h"

#include <QLabel>
#include <QShowEvent>

#include "shell/appicon.h"

namespace filtrac {

namespace {

const char* const kAboutLines[] = {
    " ",
    "",
    "",
    "Programmation :",
    "",
    "Les développeurs de Filtrac",
    "Logiciel libre, licence GNU GPL 3",
    "Sources et manuel :",
    "https://github.com/filtrac/filtrac",
    "",
    "Vous pouvez envoyer vos commentaires ou ",
    "suggestion a :",
    "",
    "https://github.com/filtrac/filtrac/issues",
};

constexpr int kIconSize = 64;

}  // namespace

TForm2::TForm2(QWidget* parent)
    : SecondaryWindow({"Form2", "About Filtrac", QRect(314, 279, 435, 300), QRect(80, 24, 241, 201),
                       "BitBtn1", QRect(160, 240, 75, 25)},
                      parent) {}

void TForm2::BuildContents() {
  ProgramIcon = new QLabel(this);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setGeometry(8, 8, kIconSize, kIconSize);
  ShowNote(kAboutLines);
}

QLabel* TForm2::iconLabel() const {
  // The label pointer is null until the contents are built.
  EnsureContents();
  return ProgramIcon;
}

// The icon is painted when the window is first shown, not at start-up.
void TForm2::showEvent(QShowEvent* event) {
  // The label keeps its pixmap, so later shows skip this.
  if (ProgramIcon->pixmap().isNull()) {
    ProgramIcon->setPixmap(FiltracIcon().pixmap(kIconSize, kIconSize));
  }
  SecondaryWindow::showEvent(event);
}

}  // namespace filtrac
