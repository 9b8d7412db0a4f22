/*
 * Turns GRBL's alarm, error and state codes into French text by lookup in three constant tables.
 * Alarms and errors are found at the code less one, so their rows must stay in the order of the
 * codes, while states are matched by name. The functions change no shared state and can be called
 * in any order. An unlisted number gets a fixed answer, and an unlisted state gets its own name
 * back.
 */
#include "machine/codes.h"

#include <array>
#include <string_view>
#include <utility>

namespace filtrac::machine {

namespace {

// One row of kAlarms. The two flags pick the sentences AlarmAdvice joins, separately from the
// text. A row that leaves out the last flag gets false, as code 3 does.
struct Alarm {
  std::string_view text;
  bool position_lost;        // the halt may have lost steps: home again
  bool reset_first = false;  // GRBL takes neither $X nor $H until a soft reset
};

// ALARM:1 to ALARM:10.
constexpr std::array<Alarm, 10> kAlarms{{
    {"limite matérielle atteinte ; l'arrêt brusque a pu faire perdre la position", true, true},
    {"limite logicielle : la cible d'un déplacement sort de la course de la machine ; la "
     "position est gardée",
     false, true},
    {"remise à zéro pendant un mouvement ; l'arrêt brusque a pu faire perdre la position", true},
    {"échec du palpage : le palpeur n'est pas dans l'état attendu au départ", false},
    {"échec du palpage : pas de contact dans la course demandée", false},
    {"échec de la prise d'origine : le cycle a été interrompu par une remise à zéro", true},
    {"échec de la prise d'origine : la porte de sécurité s'est ouverte pendant le cycle", true},
    {"échec de la prise d'origine : le dégagement n'a pas libéré le contact de fin de course "
     "(augmenter le dégagement ou vérifier le câblage)",
     true},
    {"échec de la prise d'origine : contact de fin de course introuvable dans la course de "
     "recherche (augmenter la course, réduire le dégagement ou vérifier le câblage)",
     true},
    {"échec de la prise d'origine : le second contact d'un axe double ne s'est pas déclenché "
     "dans la distance prévue après le premier (vérifier le câblage)",
     true},
}};

// error:1 to error:38; codes 18 and 19 are not published.
constexpr std::array<std::string_view, 38> kErrors{{
    "mot de G-code sans sa lettre",
    "valeur manquante ou nombre mal écrit",
    "commande « $ » inconnue ou non prise en charge",
    "valeur négative là où une valeur positive est attendue",
    "prise d'origine désactivée dans les réglages",
    "impulsion de pas de moins de 3 µs",
    "lecture de l'EEPROM en échec : réglages remis par défaut",
    "commande « $ » refusée hors de l'état de repos",
    "G-code bloqué en alarme ou pendant un déplacement manuel",
    "limites logicielles impossibles sans prise d'origine",
    "ligne trop longue : elle n'a pas été exécutée",
    "réglage qui dépasserait la fréquence de pas maximale",
    "porte de sécurité ouverte",
    "ligne de démarrage ou d'information trop longue pour l'EEPROM",
    "déplacement manuel hors de la course de la machine : ignoré",
    "commande de déplacement manuel sans « = » ou avec un G-code interdit",
    "mode laser impossible sans sortie PWM",
    "",
    "",
    "commande G-code non prise en charge ou invalide",
    "deux commandes du même groupe modal dans une ligne",
    "vitesse d'avance (F) non définie",
    "la commande demande une valeur entière",
    "deux commandes qui demandent des axes dans une ligne",
    "mot répété dans la ligne",
    "aucun axe donné pour une commande qui en demande",
    "numéro de ligne invalide",
    "valeur requise manquante pour la commande",
    "systèmes de coordonnées G59.x non pris en charge",
    "G53 n'est permis qu'avec G0 et G1",
    "axes donnés sans commande qui les utilise",
    "un arc G2 ou G3 demande au moins un axe du plan",
    "cible de déplacement invalide",
    "rayon d'arc invalide",
    "un arc G2 ou G3 demande au moins un décalage du plan",
    "mots de valeur inutilisés dans la ligne",
    "correction d'outil G43.1 sur un autre axe que celui configuré",
    "numéro d'outil plus grand que le maximum",
}};

// Names are compared whole, so the order of the rows does not matter. The bare "Hold" and "Door"
// rows also serve any substate that has no row of its own.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kStates{{
    {"Idle", "au repos"},
    {"Run", "en marche"},
    {"Hold:0", "en pause"},
    {"Hold:1", "pause en cours"},
    {"Hold", "en pause"},
    {"Jog", "déplacement manuel"},
    {"Alarm", "en alarme"},
    {"Door:0", "porte fermée, prête à reprendre"},
    {"Door:1", "porte ouverte, arrêtée"},
    {"Door:2", "porte ouverte, arrêt en cours"},
    {"Door:3", "porte fermée, reprise en cours"},
    {"Door", "porte de sécurité ouverte"},
    {"Check", "vérification du G-code"},
    {"Home", "prise d'origine"},
    {"Sleep", "en veille"},
}};

}  // namespace

// Code 1 reads row 0 and code 10 reads row 9. The range is tested first because the array's
// operator[] does not check its index.
std::string AlarmText(int code) {
  if (code < 1 || code > static_cast<int>(kAlarms.size())) return "alarme inconnue";
  return std::string(kAlarms[code - 1].text);
}

// Two independent flags make the advice: code 1 gives reset then homing, code 2 reset then
// unlocking, code 3 homing alone, code 4 unlocking alone.
std::string AlarmAdvice(int code) {
  const bool known = code >= 1 && code <= static_cast<int>(kAlarms.size());
  // An unknown code such as 0 or 11 counts as position lost, so it gets the homing advice. `known`
  // must be tested first here and below, since it keeps the index inside the table.
  const bool lost = !known || kAlarms[code - 1].position_lost;
  const std::string reset =
      known && kAlarms[code - 1].reset_first
          ? "réinitialiser le contrôleur (bouton Réinitialiser, ou 0x18) ; puis "
          : "";
  return reset + (lost ? "refaire la prise d'origine ($H) avant de reprendre ; $X déverrouille "
                         "sans elle"
                       : "déverrouiller ($X), vérifier la machine, puis reprendre");
}

std::string ErrorText(int code) {
  // The range test must run before the lookup. An empty row fills a gap in the numbering: it keeps
  // the later codes at their index and is answered like a code out of range.
  if (code < 1 || code > static_cast<int>(kErrors.size()) || kErrors[code - 1].empty())
    return "erreur inconnue";
  return std::string(kErrors[code - 1]);
}

std::string StateText(const std::string& state) {
  for (const auto& [name, text] : kStates)
    if (state == name) return std::string(text);
  // The substate is dropped for a second search: "Hold:7" is looked up as "Hold". Without a colon,
  // find gives npos and substr keeps the whole name.
  const std::string head = state.substr(0, state.find(':'));
  for (const auto& [name, text] : kStates)
    if (head == name) return std::string(text);
  // The name comes back whole, substate included, so the caller can still show what was reported.
  return state;
}

}  // namespace filtrac::machine
