#include "shell/aboutwindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "shell/appicon.h"
#include "shell/secondarywindow.h"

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
    : QWidget(parent),
      ProgramIcon(new QLabel(this)),
      Memo1(new QPlainTextEdit(this)),
      BitBtn1(new QPushButton(this)) {
  setObjectName("Form2");
  SetUpSecondaryWindow(this, "About Filtrac", QRect(314, 279, 435, 300));

  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setGeometry(8, 8, kIconSize, kIconSize);
  ProgramIcon->setPixmap(FiltracIcon().pixmap(kIconSize, kIconSize));

  SetUpNoteArea(Memo1, QRect(80, 24, 241, 201), kAboutLines);

  SetUpOkButton(BitBtn1, "BitBtn1", QRect(160, 240, 75, 25));
  connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
}

void TForm2::ShowWindow() {
  ShowSecondaryWindow(this);
}

void TForm2::BitBtn1Click() {
  hide();
}

}  // namespace filtrac
