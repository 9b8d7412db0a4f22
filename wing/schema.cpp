/*
 * Describes each setting of a project once, as data: its section and name, the field that holds
 * it, its range, its French label and help, its English comment and its checks. The tables are
 * built on the first call of `Keys`, `SparKeys` or `StationKeys` and stay constant afterwards, so
 * pointers to their entries last as long as the program. Plain sections share one table, while the
 * repeated tables for spars and stations have their own, and a key's `holder` tells which kind it
 * is. The lookups, the display names and the rules on which keys count all read these tables.
 */
#include "wing/schema.h"

#include "errors/error.h"
#include "wing/naca.h"
#include "wing/validate.h"

namespace filtrac::wing {

namespace {

using P = Project;
using M = MachineSettings;
using B = BlockSettings;
using F = FaceSettings;
using C = CutSettings;
using G = GcodeSettings;
using W = WingSettings;

// A built-in profile that does not exist (a file that cannot be read fails when it is read).
template <F P::*kFace>
void CheckBuiltInProfile(const Project& p, std::vector<std::string>& problems) {
  // The face is a template argument because a check is handed only the project and the list of
  // problems: each instance is a plain function that already knows its face. Anything but a
  // built-in name returns here with no problem added.
  if (!IsBuiltInProfile((p.*kFace).profile)) return;
  try {
    // The points are thrown away; the call is made only to learn whether the name is refused,
    // which it reports by throwing an `Error`.
    NacaProfile((p.*kFace).profile, 2);
  } catch (const Error& e) {
    // The text starts with a colon because it continues a line that begins elsewhere, so it makes
    // no sense printed alone.
    problems.push_back(std::string(": ") + e.what());
  }
}

// A length of the block given without the key it starts from.
template <std::optional<double> B::*kSize, std::optional<double> B::*kStart>
void CheckBlockSide(const Project& p, std::vector<std::string>& problems) {
  // The rule runs one way: `length` without `front` is a problem, but `front` without `length`
  // passes, and so does a block with neither. The message names the start key by comparing the
  // template argument, and any start other than `front` is called "bottom", so an instance for a
  // third pair of keys would need its own name here.
  if ((p.block.*kSize).has_value() && !(p.block.*kStart).has_value())
    problems.push_back(std::string("veut aussi [block] ") +
                       (kStart == &B::front ? "front" : "bottom"));
}

// A face's keys, the same for the root and the tip.
template <F P::*kFace>
std::vector<Key> FaceKeys(const char* s) {
  // Designated initialisers must follow the order in which `Key` declares its fields, and a field
  // left out keeps its default, so a new entry has to list its fields in that same order. The keys
  // marked `planform` are the ones a station also gives (profile, chord, x, y, incidence); the
  // others stay with the face even when there are stations. Units differ between neighbours:
  // `thickness` 9 on a 200 mm chord means 18 mm, while `trailing_edge` 1 means 1 mm on any chord.
  // Long texts are adjacent literals, joined as they stand, so each piece needs its own space at
  // the join.
  return {
      {.section = s,
       .key = "profile",
       .planform = true,
       .member = Of<kFace, &F::profile>,
       .label = "Profil",
       .help = "Fichier du profil, relatif au dossier du projet, ou profil NACA (naca:2412)",
       .comment = "profile file, relative to this file's folder, or \"naca:2412\"",
       .required = true,
       .file = true,
       .check = CheckBuiltInProfile<kFace>},
      {.section = s,
       .key = "chord",
       .planform = true,
       .member = Of<kFace, &F::chord>,
       .unit = "mm",
       .range = Above(0),
       .label = "Corde",
       .help = "Longueur de la corde du profil",
       .comment = "mm",
       .required = true},
      {.section = s,
       .key = "x",
       .planform = true,
       .member = Of<kFace, &F::x>,
       .unit = "mm",
       .label = "Bord d'attaque X",
       .help = "Bord d'attaque depuis l'origine des tours (flèche) ; d'une forme simple, son "
               "point le plus à gauche, le plus haut d'entre eux (le coin haut gauche d'un "
               "rectangle)",
       .comment = "mm, leading edge from the tower origin (sweep); a plain shape's highest "
                  "leftmost point"},
      {.section = s,
       .key = "y",
       .planform = true,
       .member = Of<kFace, &F::y>,
       .unit = "mm",
       .label = "Bord d'attaque Y",
       .help = "Hauteur du bord d'attaque (dièdre) ; d'une forme simple, de son point le plus "
               "à gauche, le plus haut d'entre eux (le coin haut gauche d'un rectangle)",
       .comment = "mm, leading edge height (dihedral); a plain shape's highest leftmost point"},
      {.section = s,
       .key = "incidence",
       .planform = true,
       .member = Of<kFace, &F::incidence>,
       .unit = "°",
       .range = Between(-90, 90),
       .label = "Calage",
       .help = "Angle du profil ; positif, il lève le bord d'attaque",
       .comment = "degrees, positive raises the leading edge"},
      {.section = s,
       .key = "pivot",
       .member = Of<kFace, &F::pivot>,
       .unit = "corde",
       .most = 10,
       .decimals = 4,
       .label = "Pivot du calage",
       .help = "Point de la corde autour duquel tourne le calage (fraction de la corde)",
       .comment = "chord fraction the incidence turns about"},
      {.section = s,
       .key = "thickness",
       .member = Of<kFace, &F::thickness>,
       .unit = "%",
       .range = AtLeast(0),
       .most = 100,
       .decimals = 2,
       .label = "Épaisseur",
       .help = "Épaisseur la plus grande du profil, en pour cent de la corde (0 : la sienne)",
       .comment = "per cent of the chord, the profile's greatest thickness; 0 keeps its own"},
      {.section = s,
       .key = "trailing_edge",
       .member = Of<kFace, &F::trailing_edge>,
       .unit = "mm",
       .range = AtLeast(0),
       .most = 100,
       .label = "Bord de fuite épaissi",
       .help = "Épaisseur minimale du bord de fuite, ajoutée sur la moitié arrière du profil",
       .comment = "mm, least trailing-edge thickness, blended over the rear half"},
      {.section = s,
       .key = "smooth",
       .member = Of<kFace, &F::smooth>,
       .label = "Profil lissé",
       .help = "Lit le profil comme la courbe lisse qui passe par ses points, ses vrais coins "
               "gardés ; sans valeur, oui pour un fichier de profil d'aile, non pour une liste "
               "de points ou un fichier .cut",
       .comment = "read as the smooth curve through its points, true corners kept",
       .values = "true for airfoil files, false for plain lists and \".cut\" files"},
  };
}

// Builds the table behind `Keys`, in the order of `Sections`: machine, block, wing, root, tip,
// cut, gcode. It must not reach `Keys` itself, even through a helper, because entering the
// initialisation of a static again while it runs is undefined. The checks are only stored here,
// not run, so they are free to use the finished table.
std::vector<Key> MakeKeys() {
  // `instead_of` names a key of the same section that this one replaces, so `rapid_speed` takes
  // the place of `max_tower_speed` on the cold moves only. In the block, `front` and `bottom` are
  // positions and carry no range, while `length` and `height` are sizes and must be above 0. A
  // block with `front` -10 and `length` 300 thus reaches from x -10 to x 290. The check of the
  // block against the towers hangs on `width` alone, so it is listed once though it concerns
  // several keys.
  std::vector<Key> keys = {
      {.section = "machine",
       .key = "tower_distance",
       .member = Of<&P::machine, &M::tower_distance>,
       .unit = "mm",
       .range = Above(0),
       .label = "Distance entre les tours",
       .help = "Du plan de la tour gauche à celui de la tour droite",
       .comment = "mm, from the left tower plane to the right one"},
      {.section = "machine",
       .key = "travel_x",
       .member = Of<&P::machine, &M::travel_x>,
       .unit = "mm",
       .range = Above(0),
       .label = "Course X des tours",
       .help = "Chaque tour va en X de 0 à cette valeur",
       .comment = "mm, tower X from 0 to this"},
      {.section = "machine",
       .key = "travel_y",
       .member = Of<&P::machine, &M::travel_y>,
       .unit = "mm",
       .range = Above(0),
       .label = "Course Y des tours",
       .help = "Chaque tour va en Y de 0 à cette valeur",
       .comment = "mm, tower Y from 0 to this"},
      {.section = "machine",
       .key = "max_tower_speed",
       .member = Of<&P::machine, &M::max_tower_speed>,
       .unit = "mm/s",
       .range = Above(0),
       .most = 1000,
       .label = "Vitesse maximale des tours",
       .help = "La vitesse la plus haute que peut prendre chaque tour",
       .comment = "mm/s"},
      {.section = "machine",
       .key = "safe_height",
       .member = Of<&P::machine, &M::safe_height>,
       .unit = "mm",
       .range = Above(0),
       .label = "Hauteur de dégagement",
       .help = "Hauteur Y des tours pour les mouvements fil froid",
       .comment = "mm, tower Y with the wire off"},
      {.section = "machine",
       .key = "rapid_speed",
       .member = Of<&P::machine, &M::rapid_speed>,
       .unit = "mm/s",
       .range = Above(0),
       .most = 1000,
       .label = "Vitesse des déplacements rapides",
       .help = "Vitesse de la tour la plus rapide sur les déplacements fil froid (G0)",
       .comment = "mm/s, the faster tower on the moves with the wire off (G0)",
       .instead_of = "max_tower_speed"},

      {.section = "block",
       .key = "left",
       .member = Of<&P::block, &B::left>,
       .unit = "mm",
       .range = AtLeast(0),
       .label = "Face gauche du bloc",
       .help = "Du plan de la tour gauche à la face gauche du bloc",
       .comment = "mm, from the left tower plane to the block's left face"},
      {.section = "block",
       .key = "width",
       .member = Of<&P::block, &B::width>,
       .unit = "mm",
       .range = Above(0),
       .label = "Largeur du bloc",
       .help = "De la face gauche du bloc à sa face droite",
       .comment = "mm, from the block's left face to its right face",
       .check = CheckBlockWithinTowers},
      {.section = "block",
       .key = "front",
       .member = Of<&P::block, &B::front>,
       .unit = "mm",
       .label = "Avant du bloc",
       .help = "X de la face avant du bloc (côté bord d'attaque), sur les deux faces : le profil "
               "doit être dans le bloc",
       .comment = "mm, x of the foam's front (the leading edge's side)"},
      {.section = "block",
       .key = "length",
       .member = Of<&P::block, &B::length>,
       .unit = "mm",
       .range = Above(0),
       .label = "Longueur du bloc",
       .help = "De l'avant du bloc à son arrière, en X : le fil descend derrière",
       .comment = "mm, from the foam's front to its back, with front",
       .check = CheckBlockSide<&B::length, &B::front>},
      {.section = "block",
       .key = "bottom",
       .member = Of<&P::block, &B::bottom>,
       .unit = "mm",
       .label = "Dessous du bloc",
       .help = "Y du dessous du bloc, sur les deux faces",
       .comment = "mm, y of the foam's bottom"},
      {.section = "block",
       .key = "height",
       .member = Of<&P::block, &B::height>,
       .unit = "mm",
       .range = Above(0),
       .label = "Hauteur du bloc",
       .help = "Du dessous du bloc à son dessus, en Y",
       .comment = "mm, from the foam's bottom to its top, with bottom",
       .check = CheckBlockSide<&B::height, &B::bottom>},
  };
  // `from` and `to` are distances along the span of the whole wing, not along the block: with
  // `from` 200 and `to` 800 the panel is 600 mm wide, its root being the wing at 200. `half` is a
  // choice, so its `choices` pair the word written in the file with the French text shown for it;
  // the first word of a pair is what saved projects contain and cannot be changed freely.
  std::vector<Key> wing = {
      {.section = "wing",
       .key = "from",
       .member = Of<&P::wing, &W::from>,
       .unit = "mm",
       .range = AtLeast(0),
       .label = "Panneau depuis",
       .help = "Envergure où commence le panneau coupé (son emplanture), s'il y a des stations",
       .comment = "mm of span where the panel starts, with [[wing.station]] tables"},
      {.section = "wing",
       .key = "to",
       .member = Of<&P::wing, &W::to>,
       .unit = "mm",
       .range = AtLeast(0),
       .label = "Panneau jusqu'à",
       .help = "Envergure où finit le panneau coupé (son saumon)",
       .comment = "mm of span where the panel ends"},
      {.section = "wing",
       .key = "half",
       .member = OfChoice<&P::wing, &W::half>,
       .label = "Demi-aile",
       .help = "Demi-aile droite (emplanture sur la face gauche du bloc) ou gauche",
       .comment = "\"right\" (root on the left face) or \"left\" (root on the right face)",
       .choices = {{"right", "Droite"}, {"left", "Gauche"}}},
  };
  // The groups are appended one after another, so the order of these loops is the order of the
  // table. Moving from each temporary list is sound because nothing reads it afterwards.
  for (Key& k : wing) keys.push_back(std::move(k));
  // Root and tip come from one template, so a key added to `FaceKeys` appears on both faces. The
  // section name is a literal, which outlives the table whether or not a key keeps only the
  // pointer.
  for (Key& k : FaceKeys<&P::root>("root")) keys.push_back(std::move(k));
  for (Key& k : FaceKeys<&P::tip>("tip")) keys.push_back(std::move(k));
  // `kerf_model` is the one key with `excludes`: once it is given, `kerf`, `kerf_root` and
  // `kerf_tip` are out of force, whereas `kerf_root` and `kerf_tip` each replace `kerf` on one
  // face only. `mitre_limit` counts half kerfs: with a kerf of 1 mm and a limit of 4, a corner may
  // reach 2 mm from the profile. It cannot go below 1, since even a straight side lies one half
  // kerf away. `feed` decides what F means: in inverse time a move of 2 s is written F30.
  std::vector<Key> rest = {
      {.section = "cut",
       .key = "speed",
       .member = Of<&P::cut, &C::speed>,
       .unit = "mm/s",
       .range = Above(0),
       .most = 1000,
       .label = "Vitesse de coupe",
       .help = "Vitesse du fil sur la face la plus rapide",
       .comment = "mm/s, speed of the faster face"},
      {.section = "cut",
       .key = "kerf",
       .member = Of<&P::cut, &C::kerf>,
       .unit = "mm",
       .range = AtLeast(0),
       .most = 100,
       .label = "Saignée",
       .help = "Largeur du sillon que fond le fil, sur les deux faces",
       .comment = "mm, full kerf on both faces"},
      {.section = "cut",
       .key = "kerf_root",
       .member = Of<&P::cut, &C::kerf_root>,
       .unit = "mm",
       .range = AtLeast(0),
       .most = 100,
       .label = "Saignée à l'emplanture",
       .help = "Une saignée propre à la face de l'emplanture",
       .comment = "mm, kerf on the root face",
       .instead_of = "kerf"},
      {.section = "cut",
       .key = "kerf_tip",
       .member = Of<&P::cut, &C::kerf_tip>,
       .unit = "mm",
       .range = AtLeast(0),
       .most = 100,
       .label = "Saignée au saumon",
       .help = "Une saignée propre à la face du saumon",
       .comment = "mm, kerf on the tip face",
       .instead_of = "kerf"},
      {.section = "cut",
       .key = "kerf_model",
       .member = Of<&P::cut, &C::kerf_model>,
       .unit = "mm/s mm",
       .label = "Saignée selon la vitesse",
       .help = "Saignée mesurée à quelques vitesses, lue à la vitesse de chaque face",
       .comment = "[[mm/s, mm], ...], kerf by face speed",
       .excludes = {"kerf", "kerf_root", "kerf_tip"},
       .check = CheckKerfModel},
      {.section = "cut",
       .key = "lead_in",
       .member = Of<&P::cut, &C::lead_in>,
       .unit = "mm",
       .range = Above(0),
       .label = "Entrée",
       .help = "Distance de l'entrée derrière le bord de fuite",
       .comment = "mm behind the trailing edge"},
      {.section = "cut",
       .key = "tolerance",
       .member = Of<&P::cut, &C::tolerance>,
       .unit = "mm",
       .range = Above(0),
       .most = 100,
       .label = "Tolérance",
       .help = "Écart le plus grand entre un segment de la découpe et le profil",
       .comment = "mm"},
      {.section = "cut",
       .key = "mirror",
       .member = Of<&P::cut, &C::mirror>,
       .label = "Miroir (emplanture à droite)",
       .help = "L'emplanture sur la face droite du bloc (l'autre demi-aile)",
       .comment = "true puts the root on the right face"},
      {.section = "cut",
       .key = "mitre_limit",
       .member = Of<&P::cut, &C::mitre_limit>,
       .unit = "demi-saignées",
       .range = AtLeast(1),
       .most = 1000,
       .label = "Limite des angles vifs",
       .help = "Un angle vif sort d'au plus tant de demi-saignées, sinon il est coupé",
       .comment = "half kerfs, longest corner point"},
      {.section = "cut",
       .key = "leading_edge_stock",
       .member = Of<&P::cut, &C::leading_edge_stock>,
       .unit = "mm",
       .range = AtLeast(0),
       .most = 1000,
       .label = "Baguette de bord d'attaque",
       .help = "Largeur ôtée derrière le bord d'attaque pour une baguette, coupée d'équerre à la "
               "corde",
       .comment = "mm off the leading edge for a hardwood strip, cut square to the chord"},
      {.section = "cut",
       .key = "trailing_edge_stock",
       .member = Of<&P::cut, &C::trailing_edge_stock>,
       .unit = "mm",
       .range = AtLeast(0),
       .most = 1000,
       .label = "Baguette de bord de fuite",
       .help = "Largeur ôtée devant le bord de fuite pour une baguette, coupée d'équerre à la "
               "corde",
       .comment = "mm off the trailing edge for a hardwood strip, cut square to the chord"},
      {.section = "cut",
       .key = "stock_proportional",
       .member = Of<&P::cut, &C::stock_proportional>,
       .label = "Baguettes proportionnelles aux cordes",
       .help = "Les baguettes du saumon sont celles de l'emplanture à l'échelle des cordes",
       .comment = "true scales the tip's stock by the chords, false keeps the same mm"},
      {.section = "cut",
       .key = "sheeting_top",
       .member = Of<&P::cut, &C::sheeting_top>,
       .unit = "mm",
       .range = AtLeast(0),
       .most = 100,
       .label = "Coffrage dessus",
       .help = "Épaisseur du coffrage de l'extrados : le noyau est rentré d'autant",
       .comment = "mm of sheet over the upper surface, the core set in by it"},
      {.section = "cut",
       .key = "sheeting_bottom",
       .member = Of<&P::cut, &C::sheeting_bottom>,
       .unit = "mm",
       .range = AtLeast(0),
       .most = 100,
       .label = "Coffrage dessous",
       .help = "Épaisseur du coffrage de l'intrados : le noyau est rentré d'autant",
       .comment = "mm of sheet under the lower surface, the core set in by it"},
      {.section = "cut",
       .key = "slow_down",
       .member = Of<&P::cut, &C::slow_down>,
       .label = "Ralentir pour les tours",
       .help = "Un mouvement qui pousserait une tour au-delà de sa vitesse maximale est ralenti "
               "(les deux faces ensemble) ; sinon la découpe est refusée",
       .comment = "true slows a move too fast for a tower down to max_tower_speed, false fails"},

      {.section = "gcode",
       .key = "controller",
       .member = OfChoice<&P::gcode, &G::controller>,
       .label = "Contrôleur",
       .help = "La commande de la machine : elle fixe la longueur que F mesure en G94, les axes "
               "par défaut et les lignes % (LinuxCNC)",
       .comment = "G94's F: \"grbl\" over all four axes, \"linuxcnc\" over X Y Z, else U V W, "
                  "else A B C",
       .choices = {{"grbl", "GRBL"}, {"linuxcnc", "LinuxCNC"}}},
      {.section = "gcode",
       .key = "axes",
       .member = Of<&P::gcode, &G::axes>,
       .label = "Axes",
       .help = "Lettres des axes X et Y de la tour gauche puis de la tour droite ; vides : "
               "XYZA pour GRBL, XYUV pour LinuxCNC",
       .comment = "left X, left Y, right X, right Y",
       .capitals = true,
       .suggestions = {"XYZA", "XYUV"},
       .values = "four different letters of XYZABCUVW; none: XYZA for grbl, XYUV for linuxcnc",
       .check = CheckAxisLetters},
      {.section = "gcode",
       .key = "feed",
       .member = OfChoice<&P::gcode, &G::feed>,
       .label = "Avance",
       .help = "Comment le G-code donne la vitesse de chaque mouvement",
       .comment = "\"inverse-time\" (G93, F = 60 / T) or \"units-per-minute\" (G94, F by the "
                  "controller's length)",
       .choices = {{"inverse-time", "Temps inverse (G93)"},
                   {"units-per-minute", "Unités par minute (G94)"}}},
      {.section = "gcode",
       .key = "heat",
       .member = Of<&P::gcode, &G::heat>,
       .range = AtLeast(0),
       .label = "Chauffe (S de M3)",
       .help = "Valeur S de M3 ; 0 écrit M3 seul et laisse la chauffe à la machine",
       .comment = "S of M3, 0 for none"},
      {.section = "gcode",
       .key = "preheat",
       .member = Of<&P::gcode, &G::preheat>,
       .unit = "s",
       .range = AtLeast(0),
       .most = 3600,
       .label = "Préchauffage",
       .help = "Attente (G4) après la mise en chauffe, avant la découpe",
       .comment = "s of G4 after M3"},
  };
  for (Key& k : rest) keys.push_back(std::move(k));
  return keys;
}

using S = Spar;

// Builds the keys of one `[[spar]]` table. Each entry sets `spar_member` and `Holder::kSpar`
// together; the holder is what `ListOf` and `KindOf` go by, so an entry without it would be taken
// for a key of a plain section.
std::vector<SparKey> MakeSparKeys() {
  // `position` has no fixed unit because `measure` decides it: on a 200 mm root chord, 0.25 as a
  // fraction and 50 in mm give the same slot centre. That is why it allows both four decimals and
  // values up to 10000. When `tip_position` is absent, `proportional` settles the tip: on a 120 mm
  // chord, true keeps the fraction and puts that slot at 30 mm, false keeps it at 50 mm. `depth`
  // is measured from the core's surface at the slot's centre, not from the chord line.
  return {
      {.section = "spar",
       .key = "position",
       .spar_member = Field<S, &S::position>,
       .holder = Holder::kSpar,
       .range = AtLeast(0),
       .most = 10000,
       .decimals = 4,
       .label = "Position à l'emplanture",
       .help = "Centre de la rainure sur la corde de l'emplanture (fraction ou mm, selon l'unité)",
       .comment = "slot centre on the root chord, in `measure`"},
      {.section = "spar",
       .key = "measure",
       .spar_member = FieldChoice<S, &S::measure>,
       .holder = Holder::kSpar,
       .label = "Unité de position",
       .help = "La position se lit en fraction de la corde ou en mm depuis le bord d'attaque",
       .comment = "\"fraction\" of the chord or \"mm\" from the leading edge",
       .choices = {{"fraction", "Fraction de la corde"}, {"mm", "mm depuis le bord d'attaque"}}},
      {.section = "spar",
       .key = "tip_position",
       .spar_member = Field<S, &S::tip_position>,
       .holder = Holder::kSpar,
       .range = AtLeast(0),
       .most = 10000,
       .decimals = 4,
       .label = "Position au saumon",
       .help = "Centre de la rainure sur la corde du saumon, dans la même unité",
       .comment = "slot centre on the tip chord, in `measure`",
       .instead_of = "position"},
      {.section = "spar",
       .key = "proportional",
       .spar_member = Field<S, &S::proportional>,
       .holder = Holder::kSpar,
       .label = "Position proportionnelle",
       .help = "Sans position au saumon : la même fraction de la corde, sinon les mêmes mm",
       .comment = "without tip_position: true keeps the chord fraction, false the mm"},
      {.section = "spar",
       .key = "width",
       .spar_member = Field<S, &S::width>,
       .holder = Holder::kSpar,
       .unit = "mm",
       .range = Above(0),
       .most = 1000,
       .label = "Largeur",
       .help = "Largeur de la rainure du longeron",
       .comment = "mm, across the slot"},
      {.section = "spar",
       .key = "depth",
       .spar_member = Field<S, &S::depth>,
       .holder = Holder::kSpar,
       .unit = "mm",
       .range = Above(0),
       .most = 1000,
       .label = "Profondeur",
       .help = "De la surface du noyau, au centre de la rainure, jusqu'à son fond",
       .comment = "mm, from the core's surface at the centre to the floor"},
      {.section = "spar",
       .key = "side",
       .spar_member = FieldChoice<S, &S::side>,
       .holder = Holder::kSpar,
       .label = "Face",
       .help = "La rainure s'ouvre sur l'extrados ou sur l'intrados",
       .comment = "\"top\" or \"bottom\"",
       .choices = {{"top", "Dessus (extrados)"}, {"bottom", "Dessous (intrados)"}}},
      {.section = "spar",
       .key = "shape",
       .spar_member = FieldChoice<S, &S::shape>,
       .holder = Holder::kSpar,
       .label = "Forme",
       .help = "Rainure rectangulaire, ou en V dont les flancs se rejoignent au fond",
       .comment = "\"rectangular\" or \"v\"",
       .choices = {{"rectangular", "Rectangulaire"}, {"v", "En V"}}},
      {.section = "spar",
       .key = "walls",
       .spar_member = FieldChoice<S, &S::walls>,
       .holder = Holder::kSpar,
       .label = "Flancs",
       .help = "Flancs d'équerre à la corde, ou verticaux sur la face",
       .comment = "\"square\" to the chord line or \"vertical\"",
       .choices = {{"square", "D'équerre à la corde"}, {"vertical", "Verticaux"}}},
  };
}

}  // namespace

// Names the repeated table for the file and for display: its section, the title of the whole list,
// and the word for one item, which `ItemName` numbers.
const ListTable& SparTable() {
  static const ListTable table = {"spar", "Longerons", "longeron"};
  return table;
}

const std::vector<SparKey>& SparKeys() {
  // Built once, on the first call, and const from then on, so the pointers `FindSparKey` gives out
  // never dangle.
  static const std::vector<SparKey> keys = MakeSparKeys();
  return keys;
}

namespace {

using T = Station;

// Builds the keys of one `[[wing.station]]` table. They hold the same measures as the `planform`
// keys of a face, plus `span`, which places the station along the wing, so a change of range or
// meaning in one set usually has to be made in the other.
std::vector<Key> MakeStationKeys() {
  const char* s = "wing.station";
  // Only `profile` is marked required here, unlike on a face, where `chord` is too. As for the
  // spars, `station_member` and `Holder::kStation` go together in each entry.
  return {
      {.section = s,
       .key = "span",
       .station_member = Field<T, &T::span>,
       .holder = Holder::kStation,
       .unit = "mm",
       .range = AtLeast(0),
       .label = "Envergure",
       .help = "Position de la station depuis l'emplanture de l'aile",
       .comment = "mm from the wing's root"},
      {.section = s,
       .key = "chord",
       .station_member = Field<T, &T::chord>,
       .holder = Holder::kStation,
       .unit = "mm",
       .range = Above(0),
       .label = "Corde",
       .help = "Corde du profil à cette station",
       .comment = "mm"},
      {.section = s,
       .key = "x",
       .station_member = Field<T, &T::x>,
       .holder = Holder::kStation,
       .unit = "mm",
       .label = "Bord d'attaque X",
       .help = "Bord d'attaque depuis l'origine des tours (flèche)",
       .comment = "mm, leading edge from the tower origin (sweep)"},
      {.section = s,
       .key = "y",
       .station_member = Field<T, &T::y>,
       .holder = Holder::kStation,
       .unit = "mm",
       .label = "Bord d'attaque Y",
       .help = "Hauteur du bord d'attaque (dièdre)",
       .comment = "mm, leading edge height (dihedral)"},
      {.section = s,
       .key = "incidence",
       .station_member = Field<T, &T::incidence>,
       .holder = Holder::kStation,
       .unit = "°",
       .range = Between(-90, 90),
       .label = "Calage",
       .help = "Angle du profil ; positif, il lève le bord d'attaque",
       .comment = "degrees, positive raises the leading edge"},
      {.section = s,
       .key = "profile",
       .station_member = Field<T, &T::profile>,
       .holder = Holder::kStation,
       .label = "Profil",
       .help = "Fichier du profil, relatif au dossier du projet, ou profil NACA (naca:2412)",
       .comment = "profile file, relative to this file's folder, or \"naca:2412\"",
       .required = true,
       .file = true},
  };
}

}  // namespace

const ListTable& StationTable() {
  static const ListTable table = {"wing.station", "Stations du plan", "station"};
  return table;
}

const std::vector<Key>& StationKeys() {
  static const std::vector<Key> keys = MakeStationKeys();
  return keys;
}

// Gives the repeated table a key belongs to, or null for a key of a plain section; `KeyTag` and
// `FieldName` use that null to choose how to write the key. A new kind of list needs its case both
// here and in `KindOf`, as the default branch would treat its keys as plain ones.
const ListTable* ListOf(const Key& key) {
  switch (key.holder) {
    case Holder::kSpar:
      return &SparTable();
    case Holder::kStation:
      return &StationTable();
    default:
      return nullptr;
  }
}

// Matches the exact name, case included, and gives null for an unknown one. Spar keys have to be
// sought here, since `FindKey` searches only the plain sections.
const SparKey* FindSparKey(const std::string& key) {
  for (const SparKey& k : SparKeys())
    if (k.key == key) return &k;
  return nullptr;
}

std::string ItemName(const ListTable& table, std::size_t index) {
  // Indices count from 0 and names from 1, so the first spar is "longeron 1".
  return std::string(table.item) + " " + std::to_string(index + 1);
}

const std::vector<Section>& Sections() {
  // Holds the plain sections only; spars and stations take their titles from their `ListTable`.
  // The names must match the `section` of the keys letter for letter, or `SectionTitle` finds no
  // title for them.
  static const std::vector<Section> sections = {
      {"machine", "Machine"},       {"block", "Bloc"},       {"wing", "Aile en panneaux"},
      {"root", "Emplanture", true}, {"tip", "Saumon", true}, {"cut", "Découpe"},
      {"gcode", "G-code"},
  };
  return sections;
}

const std::vector<Key>& Keys() {
  // The first call builds the table and later calls return the same one, so the address of a key
  // can be kept and compared.
  static const std::vector<Key> keys = MakeKeys();
  return keys;
}

// Both parts are needed because names repeat: `chord` stands under root and under tip, as two
// entries with different fields. An unknown pair gives null, as does a key of a repeated table,
// such as "spar" with "width".
const Key* FindKey(const std::string& section, const std::string& key) {
  for (const Key& k : Keys())
    if (k.section == section && k.key == key) return &k;
  return nullptr;
}

std::string SectionTitle(const std::string& section) {
  for (const Section& s : Sections())
    if (s.name == section) return s.title;
  // An unknown section gives an empty string, not an error, and a repeated table counts as unknown
  // here.
  return {};
}

// Finds the key that puts this one out of force, so that a caller can name it. With `kerf_model`
// given, asking about `kerf_tip` returns `kerf_model` and asking about `lead_in` returns null.
// When several would exclude the key, the first in table order is returned.
const Key* ExcludedBy(const Key& key, const Project& project) {
  for (const Key& k : Keys()) {
    // Excluding works only within a section, and only by a key the project really gives; listing a
    // name in `excludes` has no effect until then.
    if (k.section != std::string(key.section) || !Given(k, project)) continue;
    // `excludes` holds plain names without a section. Turning one side into a `std::string` makes
    // this compare the text and not two addresses.
    for (const char* other : k.excludes)
      if (other == std::string(key.key)) return &k;
  }
  return nullptr;
}

// True when the stations supply this value in place of the face's own. With one station or more
// that holds for `[root] chord` but not for `[root] pivot`, which has no counterpart in a station.
bool FromPlanform(const Key& key, const Project& project) {
  return key.planform && !project.stations.empty();
}

// Looks at exclusion alone: a `[root] chord` taken from the stations still counts as in force, so
// a caller that cares about both has to ask `FromPlanform` as well.
bool InForce(const Key& key, const Project& project) {
  return ExcludedBy(key, project) == nullptr;
}

// Writes the key as the project file does, with double brackets for a repeated table: "[cut]
// kerf", but "[[wing.station]] chord".
std::string KeyTag(const Key& key) {
  return ListOf(key) ? std::string("[[") + key.section + "]] " + key.key
                     : std::string("[") + key.section + "] " + key.key;
}

// Writes the key as a person sees it, by title and label: "Découpe, Saignée" or "Longerons,
// Largeur". The list's title has to come from `ListOf`, because `SectionTitle` would give an empty
// one and leave the name starting with a comma.
std::string FieldName(const Key& key) {
  return (ListOf(key) ? std::string(ListOf(key)->title) : SectionTitle(key.section)) + ", " +
         key.label;
}

// Takes the kind from the position of the alternative held in the member variant, so the values of
// `Kind` must stand in the same order as the alternatives of all three variants. Reordering one
// without the others still compiles but gives wrong kinds.
Kind KindOf(const Key& key) {
  // The holder picks which of the three members to read; the other two were not set by the entry,
  // and their index says nothing about the key.
  switch (key.holder) {
    case Holder::kSpar:
      return static_cast<Kind>(key.spar_member.index());
    case Holder::kStation:
      return static_cast<Kind>(key.station_member.index());
    default:
      return static_cast<Kind>(key.member.index());
  }
}

}  // namespace filtrac::wing
