// The docs' tables of the project keys, made from the schema (wing/schema.h): the README's
// table and the manual page's list, each between its two marker lines.
//
//   filtrac_key_table --check README.md man/filtrac-wing.1.in   exit 1 when a file differs
//   filtrac_key_table --write README.md man/filtrac-wing.1.in   writes them in place
// and the French ones, man/fr/filtrac-wing.1.in and doc/manuel.md, from the keys' French
// labels and help.
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "wing/numbers.h"
#include "wing/projectfile.h"
#include "wing/schema.h"

namespace {

using namespace filtrac::wing;

std::string RangeText(const Range& r) {
  const bool low = std::isfinite(r.low), high = std::isfinite(r.high);
  const std::string from = (r.low_open ? "> " : "≥ ") + ShortText(r.low);
  const std::string to = (r.high_open ? "< " : "≤ ") + ShortText(r.high);
  if (low && high) return from + " and " + to;
  if (low) return from;
  if (high) return to;
  return "any number";
}

// What values the key takes, in words.
std::string ValuesText(const Key& key) {
  std::string text;
  switch (KindOf(key)) {
    case Kind::kNumber:
      text = RangeText(key.range);
      break;
    case Kind::kOptionalNumber:
      text = RangeText(key.range) +
             (*key.instead_of ? ", else `" + std::string(key.instead_of) + "`" : ", optional");
      break;
    case Kind::kText:
      text = *key.values ? key.values : key.file ? "a file name" : "text";
      break;
    case Kind::kBool:
      text = "true or false";
      break;
    case Kind::kOptionalBool:
      text = std::string("true or false, else ") + key.values;
      break;
    case Kind::kPairs:
      text = "[[speed, kerf], ...]";
      break;
    case Kind::kChoice:
      for (const Choice& c : key.choices)
        text += std::string(text.empty() ? "" : " or ") + "`\"" + c.text + "\"`";
      break;
  }
  if (!key.excludes.empty()) {
    text += "; not with";
    for (const char* other : key.excludes) text += std::string(" `") + other + "`";
  }
  return text;
}

// The key's default value as the file writes it, in its own holder.
std::optional<std::string> DefaultValue(const Key& key) {
  switch (key.holder) {
    case Holder::kSpar:
      return KeyText(key, Spar());
    case Holder::kStation:
      return KeyText(key, Station());
    default:
      return KeyText(key, Project());
  }
}

// The default as the file writes it, in backquotes, or "required" or "none".
std::string DefaultText(const Key& key) {
  if (key.required) return "required";
  const auto value = DefaultValue(key);
  return value ? "`" + *value + "`" : "none";
}

// Every key: the project's, then each `[[spar]]`'s.
std::vector<const Key*> AllKeys() {
  std::vector<const Key*> all;
  for (const Key& k : Keys()) all.push_back(&k);
  for (const Key& k : SparKeys()) all.push_back(&k);
  for (const Key& k : StationKeys()) all.push_back(&k);
  return all;
}

std::string Markdown() {
  std::string text =
      "| Key | Default | Values | Meaning | In the designer |\n|---|---|---|---|---|\n";
  for (const Key* key : AllKeys()) {
    const Key& k = *key;
    text += "| `" + KeyTag(k) + "` | " + DefaultText(k) + " | " + ValuesText(k) + " | " +
            k.comment + " | " + FieldName(k) + " |\n";
  }
  return text;
}

// Text as roff shows it: backslashes, minus signs and comparisons escaped, no line starting
// with a control character, Markdown's backquotes dropped.
std::string Roff(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\')
      out += "\\e";
    else if (s[i] == '-')
      out += "\\-";
    else if (s.compare(i, 3, "≥") == 0)
      out += "\\(>=", i += 2;
    else if (s.compare(i, 3, "≤") == 0)
      out += "\\(<=", i += 2;
    else if (s[i] != '`')
      out += s[i];
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string Man() {
  std::string text;
  for (const Key* key : AllKeys()) {
    const Key& k = *key;
    text += ".TP\n.B " + Roff(KeyTag(k)) + "\n" + Roff(k.comment) + ".\n" +
            Roff("Default " + DefaultText(k) + "; " + ValuesText(k) + ".") + "\n";
  }
  return text;
}

// The French docs' lists: the man page's (man/fr) and the French manual's (doc/manuel.md), each
// key with its field in the designer, its help and its default.
std::string FrenchDefault(const Key& key) {
  if (key.required) return "obligatoire";
  const auto value = DefaultValue(key);
  if (value) return "`" + *value + "`";
  if (KindOf(key) == Kind::kOptionalBool) return "selon le type du fichier";
  return *key.instead_of ? std::string("sinon `") + key.instead_of + "`" : "aucune";
}

std::string FrenchMarkdown() {
  std::string text =
      "| Clé | Par défaut | Dans le concepteur | Ce qu'elle règle |\n|---|---|---|---|\n";
  for (const Key* key : AllKeys()) {
    const Key& k = *key;
    text += "| `" + KeyTag(k) + "` | " + FrenchDefault(k) + " | " + FieldName(k) +
            (*k.unit ? std::string(" (") + k.unit + ")" : "") + " | " + k.help + " |\n";
  }
  return text;
}

// Roff text with the French letters as roff's own escapes, so that any man reads them.
std::string FrenchRoff(const std::string& s) {
  static const std::pair<const char*, const char*> kLetters[] = {
      {"é", "\\('e"}, {"è", "\\(`e"}, {"ê", "\\(^e"}, {"à", "\\(`a"}, {"â", "\\(^a"},
      {"ç", "\\(,c"}, {"î", "\\(^i"}, {"ô", "\\(^o"}, {"û", "\\(^u"}, {"ù", "\\(`u"},
      {"É", "\\('E"}, {"ï", "\\(:i"}, {"«", "\\(Fo"}, {"»", "\\(Fc"}, {"°", "\\(de"}};
  std::string out = Roff(s);
  for (const auto& [letter, escape] : kLetters)
    for (std::size_t at = out.find(letter); at != std::string::npos; at = out.find(letter, at))
      out.replace(at, std::string(letter).size(), escape);
  return out;
}

std::string FrenchMan() {
  std::string text;
  for (const Key* key : AllKeys()) {
    const Key& k = *key;
    text += ".TP\n.B " + Roff(KeyTag(k)) + "\n" +
            FrenchRoff(FieldName(k) + (*k.unit ? std::string(" (") + k.unit + ")" : "") + " : " +
                       k.help + ".") +
            "\n" + FrenchRoff("Par défaut : " + FrenchDefault(k) + ".") + "\n";
  }
  return text;
}

// `file` with the lines between its markers replaced by `table`.
bool Replace(std::string& file, const std::string& begin, const std::string& end,
             const std::string& table) {
  const std::size_t from = file.find(begin);
  const std::size_t to = file.find(end);
  if (from == std::string::npos || to == std::string::npos || to < from) return false;
  const std::size_t start = from + begin.size();
  file.replace(start, to - start, table);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::string(argv[1]) != "--check" && std::string(argv[1]) != "--write")) {
    std::cerr << "usage: filtrac_key_table --check|--write README.md MAN_PAGE...\n";
    return 2;
  }
  const bool write = std::string(argv[1]) == "--write";
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    std::ifstream in(name, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    const std::string old = read.str();
    std::string text = old;
    const bool man = name.find(".1") != std::string::npos;
    // The French docs: man/fr's pages and doc/manuel.md.
    const bool french =
        name.find("/fr/") != std::string::npos || name.find("manuel.md") != std::string::npos;
    const bool found =
        man ? Replace(text, ".\\\" keys: made from wing/schema.cpp\n", ".\\\" end of keys\n",
                      french ? FrenchMan() : Man())
            : Replace(text, "<!-- keys: made from wing/schema.cpp -->\n", "<!-- end of keys -->\n",
                      french ? FrenchMarkdown() : Markdown());
    if (!in || !found) {
      std::cerr << name << ": no key table markers\n";
      status = 1;
    } else if (text != old) {
      if (write) {
        std::ofstream(name, std::ios::binary) << text;
      } else {
        std::cerr << name
                  << ": the key table differs from the schema; run filtrac_key_table --write\n";
        status = 1;
      }
    }
  }
  return status;
}
