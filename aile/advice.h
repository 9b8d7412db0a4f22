// What the designer tells of a failure and of the keys: the fields to change for it, in the
// order to try them (what the job can change first: the cutting speed, the leading edges'
// places, the block's place; the machine's limits last); a message with each key it names
// given as the panel shows it.
#pragma once

#include <string>
#include <vector>

#include "wing/failure.h"
#include "wing/project.h"
#include "wing/schema.h"

namespace filtrac::aile {

// The keys to change for `failure`, the first the one to try first; none when it names no
// key. A tower too fast gives the cutting speed, the block's place, then the machine's
// tower speed.
std::vector<const wing::Key*> KeysToChange(const wing::Failure& failure);

// The advice after a failure's message: "à changer : Saumon, Corde", or with several keys
// "à changer : Découpe, Vitesse de coupe ; ou Bloc, Face gauche du bloc ; en dernier
// recours : Machine, Vitesse maximale des tours"; "" for none.
std::string AdviceText(const std::vector<const wing::Key*>& keys);

// `message` with each key it names preceded by its field as the panel shows it:
// "[tip] chord doit ..." gives "Saumon, Corde ([tip] chord) doit ...", "... ([cut] speed)"
// gives "... (Découpe, Vitesse de coupe, [cut] speed)". Numbers (a word of digits with one
// '.') take `decimal_point`; file names and other words keep theirs.
std::string AsTheWindowShowsIt(const std::string& message, char decimal_point);

}  // namespace filtrac::aile
