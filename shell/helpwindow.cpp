#include "shell/helpwindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "shell/secondarywindow.h"

namespace filtrac {

namespace {

// Shown as written, trailing spaces included. Line 6 names the left button: it is the one that
// adds points.
const char* const kHelpLines[] = {
    "L'aide est dipsonible sous fome de pages internet",
    "dans le repertoir \"manuel\" du programme etcontient ",
    "également la liste des améliorations a venir.",
    "",
    "Pour dessinner un nouveau point du tracé, il faut cliquer ",
    "avec le bouton gauche de la souris sur la zone de dessin. Les ",
    "unités sont en mm et la grille aussi.",
    "",
    "il est possible d'utiliser les touches suivantes:",
    "",
    "Flèches        :déplacer le point dans la direction voulue",
    "PageUp       :diminuer la vitesse de deplacement",
    "PageDn       :augmenter la vitesse de deplacement",
    "Home           :Point suivant",
    "End              :Point précedant",
    "",
    "Le point selectionné est entouré d'un rond vert et peut",
    "etre déplacé avec le bouton gauche de la souris.",
    "",
    "La fenetre \"Données cut\" dans le menu affichage genere ",
    "le code qu'il suffit de copier dans un fichier texte avec ",
    "l'extension .cut (p.ex. out.cut) pour qu'il soit directement ",
    "utilisable par cncnet ou litecut... A l'avenir le menu fichier ",
    "s'occupera de cette tache.",
    "",
    "",
    "N'hésitez pas a m'envoyer vos remarques et suggestions a:",
    "",
    "filtrac@example.org",
};

}  // namespace

TForm3::TForm3(QWidget* parent)
    : QWidget(parent), Memo1(new QPlainTextEdit(this)), Button1(new QPushButton(this)) {
  setObjectName("Form3");
  SetUpSecondaryWindow(this, "Form3", QRect(200, 108, 352, 521));

  SetUpNoteArea(Memo1, QRect(24, 16, 289, 409), kHelpLines);

  SetUpOkButton(Button1, "Button1", QRect(104, 456, 75, 25));
  connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
}

void TForm3::ShowWindow() {
  ShowSecondaryWindow(this);
}

void TForm3::Button1Click() {
  hide();
}

}  // namespace filtrac
