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

  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(80, 24, 241, 201);
  SetUpNoteArea(Memo1);
  QStringList text;
  for (const char* line : kAboutLines) text.append(QString::fromUtf8(line));
  Memo1->setPlainText(text.join(u'\n'));

  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setText("Ok");
  BitBtn1->setGeometry(160, 240, 75, 25);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
}

void TForm2::ShowWindow() {
  ShowSecondaryWindow(this);
}

void TForm2::BitBtn1Click() {
  hide();
}

}  // namespace filtrac
