/*
 * Turns a project's TOML text into a `Project` and a `Project` back into TOML, both led by the
 * schema's key tables. Reading parses the text, takes the sections key by key through `Reader`,
 * checks the keys that exclude each other, then reads the lists' tables. Writing parses the kept
 * `source_text` again to learn where each value stands, gathers byte edits against that text and
 * applies them; when its layout does not allow this, a fresh text is built instead. `FailurePlace`
 * also depends on `source_text`, so it must stay as it was read.
 */
#include "wing/projectfile.h"

#include <algorithm>
#include <cstdio>

#include <toml++/toml.h>

#include "errors/error.h"
#include "wing/numbers.h"
#include "wing/schema.h"
#include "wing/textfile.h"
#include "wing/tomlerrors.h"
#include "wing/tomlnesting.h"
#include "wing/validate.h"
#include "wing/writers.h"

namespace filtrac::wing {

namespace {

// The choices' file texts, as a message lists them: "\"a\" ou \"b\"", "\"a\", \"b\" ou \"c\"".
std::string ChoiceTexts(const Key& key) {
  // The first place is tested before the last one because a single choice is both, and must get no
  // " ou ". With three choices, the second gets ", " and the third " ou ".
  std::string text;
  for (std::size_t i = 0; i < key.choices.size(); ++i)
    text += std::string(i == 0                        ? ""
                        : i + 1 == key.choices.size() ? " ou "
                                                      : ", ") +
            "\"" + key.choices[i].text + "\"";
  return text;
}

// ---- Reading.

class Reader {
 public:
  // The file name is the only state and serves messages alone, so a reader can be made on the spot
  // for a single call.
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Callers rely on this not returning: `Number` and `ParseToml` have no return after it, and the
  // choice case of `Read` would otherwise run on into the pairs case.
  [[noreturn]] void Fail(const toml::source_position& at, const std::string& message) const {
    throw Error(file_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                message);
  }
  [[noreturn]] void Fail(const std::string& message) const { throw Error(file_ + ": " + message); }

  // Reads the key's value from `node` into `project` (a project or a list's item).
  template <typename H>
  void Read(const toml::node& node, const Key& key, H& project) const {
    const std::string name = KeyTag(key);
    const auto at = node.source().begin;
    switch (KindOf(key)) {
      case Kind::kNumber:
        Value<double>(key, project) = Number(node, name);
        return;
      case Kind::kOptionalNumber:
        Value<std::optional<double>>(key, project) = Number(node, name);
        return;
      case Kind::kText:
        if (!node.is_string()) Fail(at, name + " doit être un texte entre guillemets");
        // The dereference needs the type test above; `value` is empty for a node of another type.
        Value<std::string>(key, project) = *node.value<std::string>();
        return;
      case Kind::kBool:
        if (!node.is_boolean()) Fail(at, name + " doit valoir true ou false");
        Value<bool>(key, project) = *node.value<bool>();
        return;
      case Kind::kOptionalBool:
        if (!node.is_boolean()) Fail(at, name + " doit valoir true ou false");
        Value<std::optional<bool>>(key, project) = *node.value<bool>();
        return;
      case Kind::kChoice: {
        // A node that is not a string becomes an empty text here, so a wrong type normally ends in
        // the same message as an unknown choice.
        const std::string text = node.value_or(std::string());
        for (std::size_t i = 0; i < key.choices.size(); ++i) {
          if (text == key.choices[i].text) {
            // The member receives the choice's place in `key.choices`, and `ItemKeyText` uses it
            // as an index the other way. Reordering the choices therefore changes what each text
            // means.
            std::get<ChoiceMemberOf<H>>(MemberIn<H>(key)).set(project, static_cast<int>(i));
            return;
          }
        }
        Fail(at, name + " doit valoir " + ChoiceTexts(key));
      }
      case Kind::kPairs: {
        const toml::array* pairs = node.as_array();
        if (!pairs || pairs->empty())
          Fail(at, name + " doit être une liste de paires [vitesse, saignée]");
        auto& target = Value<std::vector<KerfPoint>>(key, project);
        // The pairs read replace those the member already holds, such as defaults, rather than
        // following them.
        target.clear();
        for (const toml::node& pair : *pairs) {
          const toml::array* two = pair.as_array();
          if (!two || two->size() != 2)
            Fail(pair.source().begin, name + " : paire [vitesse, saignée] attendue");
          target.push_back({Number((*two)[0], name), Number((*two)[1], name)});
        }
        return;
      }
    }
  }

 private:
  // Accepts an integer or a float, so `1000` and `1000.0` both give 1000. The exact forms of the
  // query keep other types from being converted: `true` and `"1000"` fail.
  double Number(const toml::node& node, const std::string& name) const {
    if (const auto i = node.value_exact<int64_t>()) return static_cast<double>(*i);
    if (const auto d = node.value_exact<double>()) return *d;
    Fail(node.source().begin, name + " doit être un nombre");
  }

  std::string file_;
};

// Whether `key` of the section `section` is a list's tables' name: "station" in [wing].
bool IsList(const std::string& section, std::string_view key) {
  // The item passed in serves only for its type. Since the section and a dot are always put in
  // front, a list with an undotted name, like `spar`, never matches here.
  bool found = false;
  ForEachList([&](auto item) {
    found = found || List<decltype(item)>::Table().name == section + "." + std::string(key);
  });
  return found;
}

// Reads every table of a list (`[[spar]]`, `[[wing.station]]`) into the project's items.
template <typename Item>
void ReadList(const toml::table& root, const Reader& reader, Project& project) {
  // `at_path` follows the dots of the name, so `wing.station` is looked up inside `wing`. A text
  // without the list leaves the project's items alone.
  const std::string list = List<Item>::Table().name;
  const toml::node* node = root.at_path(list).node();
  if (node == nullptr) return;
  const toml::array* items = node->as_array();
  // An empty array is not an array of tables for toml++, so `spar = []` is refused too.
  if (items == nullptr || !items->is_array_of_tables())
    reader.Fail(node->source().begin,
                list + " doit être une liste de tables, chacune écrite [[" + list + "]]");
  for (const toml::node& item : *items) {
    // The item joins the project before its keys are read, so keys that its table lacks keep the
    // item's defaults. The reference holds only until the next item is added.
    Item& read = List<Item>::Items(project).emplace_back();
    const toml::table& table = *item.as_table();
    for (const auto& [key, value] : table) {
      const Key* found = nullptr;
      for (const Key& k : List<Item>::Keys())
        if (k.key == key.str()) found = &k;
      if (found == nullptr)
        reader.Fail(key.source().begin, "clé inconnue [[" + list + "]] " + std::string(key.str()));
      reader.Read(value, *found, read);
    }
    // Required keys are looked for in the table and not in the item, where a default could not be
    // told from a value read.
    for (const Key& k : List<Item>::Keys())
      if (k.required && !table.contains(k.key))
        reader.Fail(table.source().begin, KeyTag(k) + " manque");
  }
}

// Nesting is measured on the raw text before toml++ sees it, so text past `kMaxTomlDepth` gets a
// message with its place and is never parsed here.
toml::table ParseToml(std::string_view text, const std::string& file) {
  if (const auto at = TooDeepAt(text))
    Reader(file).Fail(
        {static_cast<toml::source_index>(at->line), static_cast<toml::source_index>(at->column)},
        "imbrication trop profonde : plus de " + std::to_string(kMaxTomlDepth) +
            " niveaux de tables, de clés et de listes");
  try {
    return toml::parse(text, std::string_view(file));
  } catch (const toml::parse_error& e) {
    // Turns the library's exception into the `Error` that callers expect, with the same
    // "file:line:column" start as the other messages.
    Reader(file).Fail(e.source().begin, TomlErrorInFrench(e.description()));
  }
}

}  // namespace

Project ParseProject(std::string_view text, const std::filesystem::path& file_name) {
  const std::string file = file_name.string();
  const Reader reader(file);
  const toml::table root = ParseToml(text, file);
  Project project;
  project.folder = file_name.parent_path();
  // Kept whole, comments included: `ProjectText` edits this text and `FailurePlace` finds keys in
  // it.
  project.source_text = std::string(text);
  // Only the presence of the stations counts here; whether they are a proper list is checked later
  // by `ReadList`. With them, a missing section and missing `planform` keys are accepted.
  const bool stations = static_cast<bool>(root.at_path(StationTable().name));
  for (const Section& section : Sections()) {
    const std::string name = section.name;
    const toml::node* node = root.get(name);
    if (node == nullptr) {
      // A planform's stations give the faces.
      if (section.required && !stations) reader.Fail("section [" + name + "] manquante");
      continue;
    }
    const toml::table* table = node->as_table();
    if (table == nullptr) reader.Fail(node->source().begin, name + " doit être une section");
    for (const auto& [key, value] : *table) {
      // The list's tables sit in their section like a key, so without this skip `[[wing.station]]`
      // would be reported as an unknown key of [wing].
      if (IsList(name, key.str())) continue;
      const Key* found = FindKey(name, std::string(key.str()));
      if (found == nullptr)
        reader.Fail(key.source().begin, "clé inconnue [" + name + "] " + std::string(key.str()));
      reader.Read(value, *found, project);
    }
    for (const Key& k : Keys())
      if (k.section == name && k.required && !table->contains(k.key) && !(k.planform && stations))
        reader.Fail(table->source().begin, KeyTag(k) + " manque");
  }
  // Exclusion asks which keys were written, whatever their values, so it looks in the tables
  // again. The message points at the key that carries the `excludes` list, and the other key is
  // sought in the same section.
  for (const Key& k : Keys()) {
    const toml::table* table = root[k.section].as_table();
    if (!table || !table->contains(k.key)) continue;
    for (const char* other : k.excludes)
      if (table->contains(other))
        reader.Fail(table->get(k.key)->source().begin, KeyTag(k) + " exclut " + other);
  }
  // Lists come after every section, so a mistake in a section is reported before one in a list.
  ForEachList([&](auto item) { ReadList<decltype(item)>(root, reader, project); });
  return project;
}

// Positions are not stored in the project, so the kept text is parsed again for each failure. They
// are those of the text as read, even if the project's values have changed since.
std::string FailurePlace(const Project& project, const Failure& failure,
                         const std::filesystem::path& file) {
  const std::string name = file.string();
  if (!failure.key) return name;
  toml::table root;
  try {
    root = toml::parse(project.source_text);
  } catch (const toml::parse_error&) {
    return name;
  }
  // For a list's key the path leads to the array, and `item`, counted from 0, picks the table: 1
  // is the second `[[spar]]`. An item beyond those in the text gives no table, so only the file
  // name is returned.
  const toml::node* holder = root.at_path(failure.key->section).node();
  if (failure.key->item && holder && holder->is_array())
    holder = holder->as_array()->get(*failure.key->item);
  const toml::table* section = holder ? holder->as_table() : nullptr;
  if (section == nullptr) return name;
  const toml::node* value = section->get(failure.key->key);
  const toml::source_position at = value ? value->source().begin : section->source().begin;
  return name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

Project LoadProject(const std::filesystem::path& file) {
  return ParseProject(ReadTextFile(file, kProjectLimits), file);
}

// ---- Writing.

namespace {

std::string StringText(const std::string& s) {
  std::string out = "\"";
  // The bytes are taken unsigned so that those of UTF-8 letters, 0x80 and above, do not compare as
  // below 0x20; they are copied as they are.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

template <typename H>
std::optional<std::string> ItemKeyText(const Key& key, const H& project) {
  // This comes first because the optional kinds below are dereferenced without a test of their
  // own.
  if (!Given(key, project)) return std::nullopt;
  switch (KindOf(key)) {
    case Kind::kNumber:
      return ShortText(Value<double>(key, project));
    case Kind::kOptionalNumber:
      return ShortText(*Value<std::optional<double>>(key, project));
    case Kind::kText:
      return StringText(Value<std::string>(key, project));
    case Kind::kBool:
      return Value<bool>(key, project) ? "true" : "false";
    case Kind::kOptionalBool:
      return *Value<std::optional<bool>>(key, project) ? "true" : "false";
    case Kind::kChoice:
      return std::string("\"") +
             key.choices[std::get<ChoiceMemberOf<H>>(MemberIn<H>(key)).get(project)].text + "\"";
    case Kind::kPairs: {
      // Only before the first pair is the text one character long, which decides whether a comma
      // is needed. Speeds 5 and 10 with kerfs 2 and 1 give `[[5, 2], [10, 1]]`.
      std::string s = "[";
      const auto& pairs = Value<std::vector<KerfPoint>>(key, project);
      for (const KerfPoint& k : pairs)
        s += (s.size() > 1 ? ", [" : "[") + ShortText(k.speed) + ", " + ShortText(k.kerf) + "]";
      return s + "]";
    }
  }
  return std::nullopt;
}

std::optional<std::string> KeyText(const Key& key, const Project& project) {
  // Only the project's own keys can be out of force here; the overloads for list items go straight
  // to `ItemKeyText`.
  if (!InForce(key, project)) return std::nullopt;
  return ItemKeyText(key, project);
}

std::optional<std::string> KeyText(const Key& key, const Spar& spar) {
  return ItemKeyText(key, spar);
}

std::optional<std::string> KeyText(const Key& key, const Station& station) {
  return ItemKeyText(key, station);
}

namespace {

// The key's line as a fresh file writes it.
std::string KeyLine(const Key& key, const std::string& value) {
  // The comment ends the line, so it must hold no line break, or its rest would be read as TOML.
  return std::string(key.key) + " = " + value + "  # " + key.comment + "\n";
}

// A list's table (`[[spar]]`) as a fresh file writes it: its header, then every key it gives.
template <typename Item>
std::string ItemText(const Item& item) {
  std::string text = std::string("[[") + List<Item>::Table().name + "]]\n";
  for (const Key& k : List<Item>::Keys())
    if (const auto value = KeyText(k, item)) text += KeyLine(k, *value);
  return text;
}

std::string FreshText(const Project& project) {
  std::string text =
      "# Filtrac wing project: lengths in mm, speeds in mm/s, angles in degrees, times in s.\n";
  std::string section;
  for (const Key& k : Keys()) {
    const auto value = KeyText(k, project);
    // A header is written at each change of section, so `Keys()` must keep a section's keys
    // together: TOML refuses the same table header twice.
    if (k.section != section) {
      section = k.section;
      text += "\n[" + section + "]\n";
    }
    if (value && !FromPlanform(k, project)) text += KeyLine(k, *value);
  }
  ForEachList([&](auto item) {
    for (const auto& each : List<decltype(item)>::Items(project)) text += "\n" + ItemText(each);
  });
  return text;
}

// Byte offsets of positions in a text, from toml++'s lines and code-point columns.
class Positions {
 public:
  // Records the offset at which each line starts: "ab\ncd" gives 0 and 3. A final line break opens
  // one more, empty line. The text is held by reference, so it must outlive this object unchanged.
  explicit Positions(const std::string& text) : text_(text) {
    line_start_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') line_start_.push_back(i + 1);
  }

  // Lines and columns count from 1, and a line past the last is taken as the last. Continuation
  // bytes are stepped over with their letter: in `a = "é"`, column 8, just after the closing
  // quote, is byte 8 because é takes two.
  std::size_t Offset(const toml::source_position& at) const {
    std::size_t i = line_start_[std::min<std::size_t>(at.line, line_start_.size()) - 1];
    for (std::size_t column = 1; column < at.column && i < text_.size(); ++column) {
      ++i;
      while (i < text_.size() && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
  }
  std::size_t LineStart(std::size_t line) const { return line_start_[line - 1]; }
  std::size_t Lines() const { return line_start_.size(); }
  std::size_t End() const { return text_.size(); }
  // Whether the byte before `at` ends a line.
  bool AfterLineEnd(std::size_t at) const { return text_[at - 1] == '\n'; }
  std::string_view Line(std::size_t line) const {
    return std::string_view(text_).substr(LineStart(line), LineEnd(line) - LineStart(line));
  }
  // The end includes the line break, being the next line's start. Removing from `LineStart` to
  // here leaves no blank line, and inserting here starts a new one.
  std::size_t LineEnd(std::size_t line) const {
    return line < line_start_.size() ? line_start_[line] : text_.size();
  }

 private:
  const std::string& text_;
  std::vector<std::size_t> line_start_;
};

// Replaces the bytes from `from` up to but not including `to`. Equal offsets insert, an empty text
// deletes. Offsets refer to the source text before any edit.
struct Edit {
  std::size_t from;
  std::size_t to;
  std::string text;
};

// The edits that give the keys of `section` in `table` (none when the text lacks it) the values
// of `holder`; `current` takes each value as the text has it. The lines for keys the table
// lacks go to `added`, to be put after line `last_line`. False when the table is written
// inline or its keys dotted.
template <typename H>
bool EditTable(const toml::table* table, const std::vector<Key>& keys, const std::string& section,
               const H& holder, H& current, const Positions& positions, std::vector<Edit>& edits,
               std::string& added, std::size_t& last_line) {
  if (table && table->is_inline()) return false;
  // Starting from the header's line lets added keys go right below it when the table has none of
  // the known keys.
  last_line = table ? table->source().begin.line : 0;
  for (const Key& k : keys) {
    if (k.section != section) continue;
    const auto value = KeyText(k, holder);
    const toml::node* old = table ? table->get(k.key) : nullptr;
    if (old) {
      // A value that starts above its table was not written under that table's header, so lines
      // cannot be placed relative to it.
      if (old->source().begin.line < table->source().begin.line) return false;
      last_line = std::max<std::size_t>(last_line, old->source().end.line);
      // Brings the text's value into `current` so that both sides are compared as `KeyText` writes
      // them. A file's `5.0` thus equals a project's 5 and keeps its spelling.
      Reader(std::string()).Read(*old, k, current);
      if (value && KeyText(k, current) == value) continue;
      if (value) {
        // Only the value's own span is replaced, so a comment after it on the line stays.
        edits.push_back(
            {positions.Offset(old->source().begin), positions.Offset(old->source().end), *value});
      } else {
        // The key goes: its whole line or lines.
        const auto key = table->find(k.key)->first.source().begin;
        edits.push_back(
            {positions.LineStart(key.line), positions.LineEnd(old->source().end.line), ""});
      }
    } else if (value && (KeyText(k, current) != value || k.required)) {
      if constexpr (std::is_same_v<H, Project>)
        if (FromPlanform(k, holder)) continue;  // the stations give it
      // A key the text lacks is written only if it is required or its value differs from the
      // default still in `current`, so a save does not spell out defaults.
      added += KeyLine(k, *value);
    }
  }
  return true;
}

// Whether a line is a list's table header, "[[name]]" after spaces.
bool IsListHeader(std::string_view line) {
  // The test for `npos` must come first, since `substr` throws on a blank line's result.
  const std::size_t at = line.find_first_not_of(" \t");
  return at != std::string_view::npos && line.substr(at).starts_with("[[");
}

// Whether a line is a table's header: "[name]" or "[[name]]" after spaces.
bool IsHeader(std::string_view line) {
  const std::size_t at = line.find_first_not_of(" \t");
  return at != std::string_view::npos && line[at] == '[';
}

// The edits of a list's tables: those the text has edited in place, those it lacks appended,
// those the project no longer has removed from their header to the next header. False when
// the text's layout does not allow it.
template <typename Item>
bool EditList(const toml::table& root, const Project& project, const Positions& positions,
              std::vector<Edit>& edits, std::string& appended) {
  const std::string list = List<Item>::Table().name;
  const std::vector<Item>& now = List<Item>::Items(project);
  const toml::node* node = root.at_path(list).node();
  const toml::array* items = node ? node->as_array() : nullptr;
  if (node && (!items || !items->is_array_of_tables())) return false;
  // Tables and items are paired by place, not by content. When the first of three spars is
  // deleted, the first two tables take the values of the remaining spars and the third table is
  // removed.
  const std::size_t old = items ? items->size() : 0;
  for (std::size_t i = 0; i < old; ++i) {
    const toml::table* table = items->get(i)->as_table();
    const std::size_t header = table->source().begin.line;
    if (header < 1 || header > positions.Lines() || !IsHeader(positions.Line(header))) return false;
    if (i >= now.size()) {
      std::size_t next = header + 1;
      while (next <= positions.Lines() && !IsHeader(positions.Line(next))) ++next;
      edits.push_back({positions.LineStart(header),
                       next <= positions.Lines() ? positions.LineStart(next) : positions.End(),
                       ""});
      continue;
    }
    // Made anew for each table, so that one table's values do not pass for the defaults of the
    // next.
    Item current;
    std::string added;
    std::size_t last_line = 0;
    if (!EditTable(table, List<Item>::Keys(), list, now[i], current, positions, edits, added,
                   last_line))
      return false;
    if (added.empty()) continue;
    const std::size_t at = positions.LineEnd(last_line);
    // A last line without a line break needs one first, or the new key would join it.
    edits.push_back({at, at, (at > 0 && !positions.AfterLineEnd(at) ? "\n" : "") + added});
  }
  for (std::size_t i = old; i < now.size(); ++i) appended += "\n" + ItemText(now[i]);
  return true;
}

// The kept text with each key's new value in place; nothing when the text's layout does not
// allow it (a section written inline or as dotted keys).
std::optional<std::string> EditedText(const Project& project) {
  const std::string& source = project.source_text;
  toml::table root;
  try {
    root = toml::parse(source);
  } catch (const toml::parse_error&) {
    return std::nullopt;
  }
  const Positions positions(source);
  std::vector<Edit> edits;
  std::string appended;
  // Each key as the text has it, the default where it has none.
  Project current;
  // Each section's edits are collected without touching the text, so giving up midway costs
  // nothing.
  for (const Section& s : Sections()) {
    const std::string section = s.name;
    const toml::node* node = root.get(section);
    const toml::table* table = node ? node->as_table() : nullptr;
    if (node && !table) return std::nullopt;
    std::string added;
    std::size_t last_line = 0;
    if (!EditTable(table, Keys(), section, project, current, positions, edits, added, last_line))
      return std::nullopt;
    if (added.empty()) continue;
    // A table made only by a list's headers ([wing] by [[wing.station]]) gets a header of its
    // own before the first of them.
    const std::size_t begin = table ? table->source().begin.line : 0;
    const bool implicit =
        table && begin >= 1 && begin <= positions.Lines() && IsListHeader(positions.Line(begin));
    if (implicit) {
      const std::size_t at = positions.LineStart(begin);
      // Placed below the list's header, these keys would belong to its first table instead of the
      // section.
      edits.push_back({at, at, "[" + section + "]\n" + added + "\n"});
    } else if (table) {
      const std::size_t at = positions.LineEnd(last_line);
      edits.push_back({at, at, (at > 0 && source[at - 1] != '\n' ? "\n" : "") + added});
    } else {
      appended += "\n[" + section + "]\n" + added;
    }
  }
  bool editable = true;
  ForEachList([&](auto item) {
    // After one list fails the others are not tried, and the edits gathered so far are dropped
    // with the result.
    editable = editable && EditList<decltype(item)>(root, project, positions, edits, appended);
  });
  if (!editable) return std::nullopt;
  std::string text = source;
  // Edits are applied from the end backwards, so a change of length does not move the offsets
  // still to come: with edits at 10 and 50, the one at 50 goes first.
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.from > b.from; });
  for (const Edit& e : edits) text.replace(e.from, e.to - e.from, e.text);
  if (!appended.empty() && !text.empty() && text.back() != '\n') text += '\n';
  return text + appended;
}

}  // namespace

std::string ProjectText(const Project& project) {
  if (!project.source_text.empty()) {
    // When no edited text comes back, the fresh one below replaces the whole, without the file's
    // own comments and unknown keys.
    if (const auto edited = EditedText(project)) return *edited;
  }
  return FreshText(project);
}

void SaveProject(const Project& project, const std::filesystem::path& file) {
  // The whole text is built before writing begins, so an error while building it leaves the file
  // untouched.
  WriteOutputFile(file, ProjectText(project));
}

}  // namespace filtrac::wing
