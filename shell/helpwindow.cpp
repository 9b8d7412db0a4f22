#include "shell/helpwindow.h"

#include <QFont>
#include <QPlainTextEdit>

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
    "https://github.com/filtrac/filtrac/issues",
};

}  // namespace

TForm3::TForm3(QWidget* parent)
    : SecondaryWindow({"Form3", "Form3", QRect(200, 108, 352, 521), QRect(24, 16, 289, 409),
                       "Button1", QRect(104, 456, 75, 25)},
                      parent) {}

void TForm3::BuildContents() {
  ShowNote(kHelpLines);
  // A narrow face at 11 pixels, so that each of the 29 lines fits the text area's width
  // unwrapped and all of them its height, as in the designed small face.
  QFont face = memo()->font();
  face.setFamilies({"MS Sans Serif", "Liberation Sans Narrow", "Arial Narrow", "Nimbus Sans Narrow",
                    "DejaVu Sans Condensed"});
  face.setPixelSize(11);
  memo()->setFont(face);
}

}  // namespace filtrac
