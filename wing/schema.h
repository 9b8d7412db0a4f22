// The project's keys, one row each: where the key stands in the file, which member of
// `Project` holds it, what values it takes, and how the designer and the docs show it. The
// file reader and writer (projectfile.h), the value checks (validate.h), the designer's
// parameter panel and the docs' key tables are all made from these rows.
//
// Adding a key: a member in project.h (its initializer is the default) and one row in
// schema.cpp, e.g.
//   {.section = "cut", .key = "speed", .member = Of<&Project::cut, &CutSettings::speed>,
//    .unit = "mm/s", .range = Above(0), .most = 1000, .label = "Vitesse de coupe",
//    .help = "Vitesse du fil sur la face la plus rapide",
//    .comment = "mm/s, speed of the faster face"},
// then `filtrac_key_table --write README.md man/filtrac-wing.1.in` writes the docs' tables
// again (the key_tables_match_schema test fails until then).
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "wing/project.h"

namespace filtrac::wing {

// Where a key's value lives in its holder (the project, or one item of a list of tables such
// as a spar): a function giving the member, by the value's type. A choice (an enum) is read
// and set through its index in the row's `choices`.
template <typename H>
struct ChoiceMemberOf {
  int (*get)(const H&) = nullptr;
  void (*set)(H&, int) = nullptr;
};
template <typename H>
using MemberOf = std::variant<double& (*)(H&), std::optional<double>& (*)(H&), std::string& (*)(H&),
                              bool& (*)(H&), std::vector<KerfPoint>& (*)(H&), ChoiceMemberOf<H>,
                              std::optional<bool>& (*)(H&)>;
using ChoiceMember = ChoiceMemberOf<Project>;
using Member = MemberOf<Project>;
using SparMember = MemberOf<Spar>;
using StationMember = MemberOf<Station>;

// Which holder a key's value lives in.
enum class Holder { kProject, kSpar, kStation };

template <auto kPart, auto kField>
auto& Reach(Project& p) {
  return (p.*kPart).*kField;
}
// The member `kField` of the project's part `kPart`: Of<&Project::cut, &CutSettings::speed>.
template <auto kPart, auto kField>
constexpr auto Of = &Reach<kPart, kField>;
// The same for an enum member, whose values are the indexes of the row's choices.
template <auto kPart, auto kField>
constexpr ChoiceMember OfChoice = {
    [](const Project& p) { return static_cast<int>(p.*kPart.*kField); },
    [](Project& p, int i) {
      p.*kPart.*kField = static_cast<std::remove_cvref_t<decltype(p.*kPart.*kField)>>(i);
    }};

// The member `kField` of an item: Field<Spar, &Spar::width>, and its enum form.
template <typename H, auto kField>
auto& ReachField(H& h) {
  return h.*kField;
}
template <typename H, auto kField>
constexpr auto Field = &ReachField<H, kField>;
template <typename H, auto kField>
constexpr ChoiceMemberOf<H> FieldChoice = {
    [](const H& h) { return static_cast<int>(h.*kField); },
    [](H& h, int i) { h.*kField = static_cast<std::remove_cvref_t<decltype(h.*kField)>>(i); }};

// The numbers a key accepts: above or from `low`, up to `high` (open bounds: neither end
// itself); every number must be finite.
struct Range {
  double low = -INFINITY;
  bool low_open = false;
  double high = INFINITY;
  bool high_open = false;
};
constexpr Range Above(double low) {
  return {low, true};
}
constexpr Range AtLeast(double low) {
  return {low, false};
}
constexpr Range Between(double low, double high) {
  return {low, true, high, true};
}

// One value of a choice: its text in the file and its French label in the designer.
struct Choice {
  const char* text;
  const char* label;
};

constexpr double kFar = 100000;  // mm: no machine reaches this

// One key: of the project (`member`), or of each item of a list of tables (`holder`, its value
// in `spar_member` or `station_member`).
struct Key {
  const char* section;    // "machine", as in the file; "spar" for a `[[spar]]` item's keys
  const char* key;        // "tower_distance", as in the file
  bool planform = false;  // a face's key that a planform's stations give when there are any
  Member member = {};
  SparMember spar_member = {};
  StationMember station_member = {};
  Holder holder = Holder::kProject;
  const char* unit = "";  // "mm", "" for none: the field's suffix
  Range range = {};       // numbers: what the checks accept
  // Numbers: the largest value the field takes (and minus it the smallest, when the range
  // has no low end), and the decimals it shows.
  double most = kFar;
  int decimals = 3;
  const char* label = "";                     // "Distance entre les tours": the designer's field
  const char* help = "";                      // one line in French: the field's tooltip
  const char* comment = "";                   // beside the key in a fresh file, and in the docs
  bool required = false;                      // a file must give it
  bool file = false;                          // a text that names a file (chosen in the designer)
  bool capitals = false;                      // a text the designer writes in capitals
  std::vector<Choice> choices = {};           // a choice's values, in the enum's order
  std::vector<const char*> suggestions = {};  // a text's usual values, offered by its field
  const char* instead_of = "";                // an optional number: the key that holds when absent
  std::vector<const char*> excludes = {};     // keys of the same section a file may not give beside
  const char* values = "";  // in the docs, a text's values when not any text, or what an
                            // optional bool's absence means
  // Checks beyond the range: appends each problem's message after "[section] key ".
  void (*check)(const Project&, std::vector<std::string>& problems) = nullptr;
};
using SparKey = Key;

// A section of the file and the title of its group in the designer.
struct Section {
  const char* name;   // "root", as in the file
  const char* title;  // "Emplanture"
  bool required = false;
};

// Every section, in the file's order.
const std::vector<Section>& Sections();
// Every key, in the file's order (by section, as a fresh file writes them).
const std::vector<Key>& Keys();
// The key of a section, or none.
const Key* FindKey(const std::string& section, const std::string& key);

// A list of tables (`[[spar]]`, any number of them): each item holds its own keys, the rows of
// the list's sub-schema.
struct ListTable {
  const char* name;   // "spar", "wing.station": the tables' name in the file
  const char* title;  // "Longerons": the designer's group
  const char* item;   // "longeron": one item, as messages and fields number it
};
const ListTable& SparTable();
const ListTable& StationTable();
// A spar's keys, a station's, in the file's order.
const std::vector<SparKey>& SparKeys();
const std::vector<Key>& StationKeys();
const SparKey* FindSparKey(const std::string& key);
// The table and keys of a list's items, and the list in a project: List<Spar>::Items(p).
template <typename Item>
struct List;
template <>
struct List<Spar> {
  static const ListTable& Table() { return SparTable(); }
  static const std::vector<Key>& Keys() { return SparKeys(); }
  static std::vector<Spar>& Items(Project& p) { return p.spars; }
  static const std::vector<Spar>& Items(const Project& p) { return p.spars; }
};
template <>
struct List<Station> {
  static const ListTable& Table() { return StationTable(); }
  static const std::vector<Key>& Keys() { return StationKeys(); }
  static std::vector<Station>& Items(Project& p) { return p.stations; }
  static const std::vector<Station>& Items(const Project& p) { return p.stations; }
};
// Calls `f` with a value of each list's item type: f(Spar()), then f(Station()).
template <typename F>
void ForEachList(F&& f) {
  f(Spar());
  f(Station());
}
// The list a key of a list belongs to, none for a project key.
const ListTable* ListOf(const Key& key);
// A section's title ("Emplanture" for "root"), "" for none.
std::string SectionTitle(const std::string& section);

// What a key holds, by its member's type (in the order of `Member`'s types).
enum class Kind { kNumber, kOptionalNumber, kText, kBool, kPairs, kChoice, kOptionalBool };
Kind KindOf(const Key& key);

// Where the key's value lives in a holder of type `H` (the project, or a spar).
template <typename H>
const MemberOf<H>& MemberIn(const Key& key) {
  if constexpr (std::is_same_v<H, Spar>)
    return key.spar_member;
  else if constexpr (std::is_same_v<H, Station>)
    return key.station_member;
  else
    return key.member;
}

// The key's member in `holder`; `T` must be its type.
template <typename T, typename H>
T& Value(const Key& key, H& holder) {
  return std::get<T& (*)(H&)>(MemberIn<H>(key))(holder);
}
template <typename T, typename H>
const T& Value(const Key& key, const H& holder) {
  return Value<T>(key, const_cast<H&>(holder));
}

// Whether the project gives the key a value: an optional number or bool that is set, pairs
// that are not empty, a text that is required or not empty; a key of any other kind always
// has one.
template <typename H>
bool Given(const Key& key, const H& holder) {
  switch (KindOf(key)) {
    case Kind::kText:
      return key.required || !Value<std::string>(key, holder).empty();
    case Kind::kOptionalNumber:
      return Value<std::optional<double>>(key, holder).has_value();
    case Kind::kOptionalBool:
      return Value<std::optional<bool>>(key, holder).has_value();
    case Kind::kPairs:
      return !Value<std::vector<KerfPoint>>(key, holder).empty();
    default:
      return true;
  }
}
// Whether the key is in force: no key of its section that excludes it is given. A key out of
// force is left out of the file, its field is off and its value is not checked: a kerf
// model switches [cut] kerf, kerf_root and kerf_tip off, and without it they are back.
bool InForce(const Key& key, const Project& project);
// Whether the project's planform gives the key instead (a face's chord with stations).
bool FromPlanform(const Key& key, const Project& project);
// The given key that puts `key` out of force, or none.
const Key* ExcludedBy(const Key& key, const Project& project);

// "[section] key", as messages name a key; "[[spar]] key" for an item's.
std::string KeyTag(const Key& key);
// Where the designer shows the key: "Emplanture, Corde", "Longerons, Largeur".
std::string FieldName(const Key& key);
// "longeron 2" (from 1), as messages name an item.
std::string ItemName(const ListTable& table, std::size_t index);

}  // namespace filtrac::wing
