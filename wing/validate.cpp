/*
 * Turns a project's values into a list of failures by walking the key tables, the project's own
 * keys first, then those of each list's rows. Range tests, a test for missing text and the project
 * keys' own checks yield message endings, which the walk prefixes with the key's tag. The walk
 * does not stop at the first problem, and an empty ending stands for none, so it is filtered out
 * before a failure is made.
 */
#include "wing/validate.h"

#include <cmath>
#include <set>

#include "wing/numbers.h"
#include "wing/schema.h"

namespace filtrac::wing {

namespace {

std::string Number(double v) {
  return ShortText(v);
}

// How a range's message names the key's unit: "degrés" for "°".
std::string UnitWords(const char* unit) {
  // The leading space comes with the unit, so a key without one adds nothing; `unit` must not be
  // null.
  const std::string u = unit;
  if (u == "°") return " degrés";
  return u.empty() ? "" : " " + u;
}

// The message's text when `v` is outside the key's range, "" when inside.
std::string OutOfRange(const Key& key, double v) {
  const Range& r = key.range;
  const bool low = std::isfinite(r.low), high = std::isfinite(r.high);
  const std::string read = " (lu : " + Number(v) + ")";
  if (low && !high) {
    // NaN and infinity fail here too, as the finite test comes first.
    if (std::isfinite(v) && (r.low_open ? v > r.low : v >= r.low)) return {};
    return (r.low_open ? "doit être supérieur à " : "doit être supérieur ou égal à ") +
           Number(r.low) + read;
  }
  if (!std::isfinite(v)) return "doit être un nombre fini" + read;
  // `v` is finite from here on, and a side without a finite bound passes by itself.
  const bool above = !low || (r.low_open ? v > r.low : v >= r.low);
  const bool below = !high || (r.high_open ? v < r.high : v <= r.high);
  if (above && below) return {};
  return "doit être entre " + Number(r.low) + " et " + Number(r.high) + UnitWords(key.unit) + read;
}

// What is wrong with the key's value in `holder`, each a message's end ("" for nothing).
template <typename H>
std::vector<std::string> RowProblems(const Key& key, const H& holder) {
  std::vector<std::string> found;
  const Kind kind = KindOf(key);
  if (kind == Kind::kNumber) {
    found.push_back(OutOfRange(key, Value<double>(key, holder)));
  } else if (kind == Kind::kOptionalNumber) {
    // An absent optional value adds no message.
    if (const auto v = Value<std::optional<double>>(key, holder))
      found.push_back(OutOfRange(key, *v));
  } else if (kind == Kind::kText && key.required && Value<std::string>(key, holder).empty()) {
    found.push_back("manque");
  }
  // A key's check takes a `Project`, so this call must not be compiled for a list's row.
  if constexpr (std::is_same_v<H, Project>)
    if (key.check) key.check(holder, found);
  return found;
}

}  // namespace

std::vector<Failure> ProjectProblems(const Project& p) {
  std::vector<Failure> problems;
  for (const Key& key : Keys()) {
    // A skipped key yields no failure, even when its stored value is out of range.
    if (!InForce(key, p) || FromPlanform(key, p)) continue;
    for (const std::string& text : RowProblems(key, p))
      if (!text.empty())
        problems.push_back(KeyFailure(key.section, key.key, KeyTag(key) + " " + text));
  }
  ForEachList([&](auto item) {
    using Item = decltype(item);
    const auto& items = List<Item>::Items(p);
    for (std::size_t i = 0; i < items.size(); ++i)
      for (const Key& key : List<Item>::Keys())
        for (const std::string& text : RowProblems(key, items[i]))
          if (!text.empty())
            problems.push_back(
                ItemFailure(key.section, i, key.key,
                            KeyTag(key) + " (" + ItemName(List<Item>::Table(), i) + ") " + text));
  });
  return problems;
}

void CheckBlockWithinTowers(const Project& p, std::vector<std::string>& problems) {
  // With left 100, width 450 and towers 500 apart, the right face at 550 is reported; at exactly
  // 500 it passes.
  if (std::isfinite(p.block.left) && std::isfinite(p.block.width) && p.block.width > 0 &&
      std::isfinite(p.machine.tower_distance) &&
      p.block.left + p.block.width > p.machine.tower_distance)
    problems.push_back("met la face droite du bloc à " + Number(p.block.left + p.block.width) +
                       " mm, au-delà de la tour droite ([machine] tower_distance = " +
                       Number(p.machine.tower_distance) + " mm)");
}

void CheckKerfModel(const Project& p, std::vector<std::string>& problems) {
  std::set<double> speeds;
  for (const KerfPoint& k : p.cut.kerf_model) {
    // Bad pairs stop here, which keeps NaN out of the set, whose ordering it would break.
    if (!std::isfinite(k.speed) || !(k.speed > 0) || !std::isfinite(k.kerf) || !(k.kerf >= 0)) {
      problems.push_back("veut des paires [vitesse > 0, saignée >= 0] (lu : [" + Number(k.speed) +
                         ", " + Number(k.kerf) + "])");
    } else if (!speeds.insert(k.speed).second) {
      problems.push_back("donne deux fois la vitesse " + Number(k.speed));
    }
  }
}

void CheckAxisLetters(const Project& p, std::vector<std::string>& problems) {
  const std::string& axes = p.gcode.axes;
  if (axes.empty()) return;  // the controller's
  const std::set<char> letters(axes.begin(), axes.end());
  // The set drops repeats: "XYXA" leaves three letters and is refused, as is lowercase "xyza".
  bool known = axes.size() == 4 && letters.size() == 4;
  for (char letter : axes)
    known = known && std::string(kAxisLetters).find(letter) != std::string::npos;
  if (!known)
    problems.push_back("veut quatre lettres différentes parmi " + std::string(kAxisLetters) +
                       " (lu : \"" + axes + "\")");
}

}  // namespace filtrac::wing
