#include "shell/aboutwindow.h"

#include <QLabel>

#include "shell/appicon.h"

namespace filtrac {

namespace {

const char* const kAboutLines[] = {
    " ",
    "",
    "",
    "Programmation :",
    "",
    "L'équipe Filtrac",
    "Atelier Filtrac",
    "12, rue des Copeaux",
    "99999 Mousseville, France",
    "",
    "Vous pouvez envoyer vos commentaires ou ",
    "suggestion a :",
    "",
    "filtrac@example.org",
};

constexpr int kIconSize = 64;

}  // namespace

TForm2::TForm2(QWidget* parent)
    : SecondaryWindow({"Form2", "About Filtrac", QRect(314, 279, 435, 300), QRect(80, 24, 241, 201),
                       "BitBtn1", QRect(160, 240, 75, 25)},
                      parent),
      ProgramIcon(new QLabel(this)) {
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setGeometry(8, 8, kIconSize, kIconSize);
  ProgramIcon->setPixmap(FiltracIcon().pixmap(kIconSize, kIconSize));
  ShowNote(kAboutLines);
}

}  // namespace filtrac
