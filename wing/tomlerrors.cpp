/*
 * Turns the English description of a TOML syntax error into one French sentence. TomlErrorInFrench
 * takes off the "Error while parsing <scope>: " prefix, translates the scope, and hands the rest
 * to Detail. Detail tries whole-sentence patterns, the particular ones before the general one,
 * then the known sentence starts. Scopes and things must match a table entry exactly. An empty
 * string means "not known" all along the way, and each caller then leaves that part out or falls
 * back to a vaguer wording, so some message always results.
 */
#include "wing/tomlerrors.h"

#include <regex>
#include <utility>
#include <vector>

namespace filtrac::wing {

namespace {

using Table = std::vector<std::pair<std::string, std::string>>;

// What the reader was reading: "Error while parsing <scope>: ...".
const Table& Scopes() {
  // Built once, at the first call, and kept, so the reference returned stays valid. The order of
  // entries does not matter, because Lookup compares whole strings: "date" cannot answer for
  // "date-time".
  static const Table scopes = {
      {"array", "un tableau"},
      {"boolean", "un booléen"},
      {"comment", "un commentaire"},
      {"date-time offset", "un décalage horaire"},
      {"date-time", "une date et heure"},
      {"date", "une date"},
      {"hexadecimal floating-point", "un nombre à virgule hexadécimal"},
      {"floating-point", "un nombre à virgule"},
      {"inline table", "une table en ligne"},
      {"key-value pair", "une paire clé = valeur"},
      {"key", "une clé"},
      {"literal string", "une chaîne littérale"},
      {"root table", "le fichier"},
      {"string", "une chaîne"},
      {"table header", "un en-tête de table"},
      {"time", "une heure"},
      {"unicode scalar sequence", "un caractère unicode"},
      {"value", "une valeur"},
      {"binary integer", "un entier binaire"},
      {"octal integer", "un entier octal"},
      {"decimal integer", "un entier"},
      {"hexadecimal integer", "un entier hexadécimal"},
  };
  return scopes;
}

// The things the reader expected or saw, one by one ("expected A, B or C, saw D").
const Table& Things() {
  // Keys are the text left once Detail's pattern has taken the leading "expected " and ThingList
  // has split the list, so a key holding ", " or " or " could never be found.
  static const Table things = {
      {"decimal digit", "un chiffre"},
      {"digit", "un chiffre"},
      {"expected digit", "un chiffre"},
      {"hex digit", "un chiffre hexadécimal"},
      {"hexadecimal digit", "un chiffre hexadécimal"},
      {"exponent digit", "un chiffre d'exposant"},
      {"exponent decimal digit", "un chiffre d'exposant"},
      {"exponent", "un exposant"},
      {"sign", "un signe"},
      {"fractional digits", "des décimales"},
      {"value", "une valeur"},
      {"value-terminator", "la fin de la valeur"},
      {"comma", "une virgule"},
      {"closing ']'", "« ] » fermant"},
      {"closing '}'", "« } » fermant"},
      {"closing '}' (dangling comma)", "« } » juste après une virgule"},
      {"key", "une clé"},
      {"key-value pair", "une paire clé = valeur"},
      {"keys", "des clés"},
      {"tables", "des tables"},
      {"whitespace", "des espaces"},
      {"comments", "des commentaires"},
      {"a comment", "un commentaire"},
      {"bare key starting character", "le début d'une clé"},
      {"string delimiter", "un guillemet"},
      {"space", "une espace"},
      {"tab", "une tabulation"},
      {"2-digit day", "un jour de deux chiffres"},
      {"2-digit hour", "une heure de deux chiffres"},
      {"2-digit minute", "des minutes de deux chiffres"},
      {"2-digit month", "un mois de deux chiffres"},
      {"2-digit second", "des secondes de deux chiffres"},
      {"4-digit year", "une année de quatre chiffres"},
      {"inf", "« inf »"},
      {"nan", "« nan »"},
      {"EOF", "la fin du fichier"},
  };
  return things;
}

// The other descriptions, by their start.
const Table& Sentences() {
  // Entries may share a start and stand in any order, since Detail keeps the longest one that
  // matches.
  static const Table sentences = {
      {"encountered end-of-file", "le fichier s'arrête avant la fin de la valeur"},
      {"could not determine value type", "valeur d'un type inconnu"},
      {"cannot redefine existing table", "table déjà définie"},
      {"cannot redefine existing", "déjà défini plus haut"},
      {"cannot insert", "une table en ligne ne reçoit plus de clé"},
      {"leading zeroes are prohibited", "un nombre ne commence pas par des zéros"},
      {"underscores must be followed by digits", "un « _ » doit être suivi d'un chiffre"},
      {"underscores may only follow digits", "un « _ » ne suit qu'un chiffre"},
      {"values may not begin with underscores", "une valeur ne commence pas par « _ »"},
      {"missing exponent", "exposant manquant"},
      {"unknown escape sequence", "séquence d'échappement inconnue"},
      {"escape sequence", "séquence d'échappement refusée"},
      {"control characters", "caractère de contrôle interdit"},
      {"unescaped control characters", "caractère de contrôle interdit"},
      {"unexpected control character", "caractère de contrôle interdit"},
      {"(vertical tabs", "tabulation verticale ou saut de page interdits"},
      {"tables with blank bare keys", "une table ne peut avoir de clé vide"},
      {"[[array-of-table]] brackets", "les crochets de « [[...]] » doivent se toucher"},
      {"unicode surrogates", "caractère unicode interdit (U+D800 à U+DFFF)"},
      {"unescaped unicode surrogates", "caractère unicode interdit (U+D800 à U+DFFF)"},
      {"values greater than U+10FFFF", "caractère unicode au-delà de U+10FFFF"},
      {"multi-line strings are prohibited", "une clé ne tient pas sur plusieurs lignes"},
      {"line-ending backslashes", "une « \\ » de fin de ligne doit finir la ligne"},
      {"exceeds length limit", "nombre trop long"},
      {"numeric value too long", "nombre trop long"},
      {"fragment exceeeds", "nombre trop long"},
      {"fractional component exceeds", "trop de décimales"},
      {"exceeded maximum nested value depth", "valeurs trop imbriquées"},
      {"an unspecified error", "valeur illisible"},
  };
  return sentences;
}

// Exact match, the first entry winning; "" for an unknown text, so no entry should have an empty
// translation.
std::string Lookup(const Table& table, const std::string& english) {
  for (const auto& [en, fr] : table)
    if (en == english) return fr;
  return {};
}

// "'x'" gives "« x »", a known thing its French, else "".
std::string Thing(const std::string& english) {
  // The text holds a backslash and an n, not a real line break. Tested before the quoted case
  // below, which would show the two characters as they are.
  if (english == "'\\n'") return "la fin de la ligne";
  // At least 3 characters, so that something stands between the quotes; a lone quote is both front
  // and back, and size() - 2 would wrap round.
  if (english.size() >= 3 && english.front() == '\'' && english.back() == '\'')
    return "« " + english.substr(1, english.size() - 2) + " »";
  return Lookup(Things(), english);
}

// "A, B or C" in French, or "" when one of them is unknown.
std::string ThingList(const std::string& english) {
  std::vector<std::string> items;
  // The comma needs a space after it, so a quoted comma, as in "',' or ']'", stays in one piece.
  static const std::regex apart(", | or ");
  // The -1 asks for the pieces between the separators rather than the separators themselves.
  for (std::sregex_token_iterator it(english.begin(), english.end(), apart, -1), end; it != end;
       ++it) {
    const std::string item = Thing(*it);
    // One unknown item drops the whole list: a shortened one would misstate what was expected.
    if (item.empty()) return {};
    items.push_back(item);
  }
  std::string text;
  // The last item is joined by "ou", the others by commas: "comma, digit or ']'" gives "une
  // virgule, un chiffre ou « ] »".
  for (std::size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " ou " : ", ") + items[i];
  return text;
}

// Translates what follows the scope prefix. The order of the tests counts: expected_saw also
// matches the texts meant for expected_after and in_range. It would read "'\n' after '\r'" as a
// single quoted thing, and would find no translation for "month between 1 and 12 (inclusive)".
std::string Detail(const std::string& english) {
  static const std::regex expected_saw(R"(^expected (.+), saw (.+)$)");
  static const std::regex expected_after(R"(^expected '\\n' after '\\r', saw (.+)$)");
  static const std::regex in_range(
      R"(^expected (day|hour|minute|second|month) between (\d+) (?:and|to) (\d+) \(inclusive\), saw (.*)$)");
  static const std::regex not_value(R"(^'(.*)' could not be interpreted as a value$)");
  static const std::regex too_big(R"(^'(.*)' is not representable in 64 bits$)");
  std::smatch m;
  if (std::regex_match(english, m, expected_after)) {
    const std::string saw = Thing(m[1]);
    return "un retour chariot sans saut de ligne" + (saw.empty() ? "" : ", lu " + saw);
  }
  // "expected month between 1 and 12 (inclusive), saw 13" gives "attendu un mois de 1 à 12, lu
  // 13".
  if (std::regex_match(english, m, in_range)) {
    // The pattern admits just these five words, so the unit is always found; a unit added to one
    // must be added to the other.
    const std::string unit = Lookup({{"day", "un jour"},
                                     {"hour", "une heure"},
                                     {"minute", "des minutes"},
                                     {"second", "des secondes"},
                                     {"month", "un mois"}},
                                    m[1]);
    return "attendu " + unit + " de " + m[2].str() + " à " + m[3].str() + ", lu " + m[4].str();
  }
  if (std::regex_match(english, m, not_value)) return "« " + m[1].str() + " » n'est pas une valeur";
  if (std::regex_match(english, m, too_big))
    return "« " + m[1].str() + " » ne tient pas sur 64 bits";
  if (std::regex_match(english, m, expected_saw)) {
    const std::string expected = ThingList(m[1]);
    const std::string saw = ThingList(m[2]);
    // An unknown "saw" is merely left out, but without a known "expected" there is nothing to say,
    // and control goes on to the sentence starts.
    if (!expected.empty()) return "attendu " + expected + (saw.empty() ? "" : ", lu " + saw);
  }
  std::string best;
  std::size_t best_length = 0;
  // rfind from position 0 can match only at the start, so this is a prefix test. "cannot redefine
  // existing table" (30 characters) wins over "cannot redefine existing" (24) wherever both match.
  for (const auto& [en, fr] : Sentences())
    if (english.rfind(en, 0) == 0 && en.size() > best_length) {
      best = fr;
      best_length = en.size();
    }
  return best.empty() ? "syntaxe incorrecte" : best;
}

}  // namespace

std::string TomlErrorInFrench(std::string_view description) {
  // A named copy, because the match results point into the string and must not outlive it.
  const std::string text(description);
  // The scope stops at the first colon; the detail may hold more of them.
  static const std::regex parsing(R"(^Error while parsing ([^:]+): (.*)$)");
  std::smatch m;
  // Without the prefix, the whole description is the detail and no scope is named.
  std::string scope, detail = text;
  if (std::regex_match(text, m, parsing)) {
    scope = Lookup(Scopes(), m[1]);
    detail = m[2];
  }
  // "Error while parsing array: expected comma, saw 'x'" becomes "erreur de syntaxe TOML dans un
  // tableau : attendu une virgule, lu « x »".
  return "erreur de syntaxe TOML" + (scope.empty() ? "" : " dans " + scope) + " : " +
         Detail(detail);
}

}  // namespace filtrac::wing
