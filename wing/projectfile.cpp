#include "wing/projectfile.h"

#include <algorithm>
#include <cstdio>
#include <variant>

#include <toml++/toml.h>

#include "wing/errors.h"
#include "wing/numbers.h"
#include "wing/textfile.h"
#include "wing/validate.h"
#include "wing/writers.h"

namespace filtrac::wing {

namespace {

using Target = std::variant<double*, std::string*, bool*, std::optional<double>*,
                            std::vector<KerfPoint>*, FeedMode*>;

// One key of the file: where it goes in the project, and the comment a fresh file gives it.
struct Field {
  const char* section;
  const char* key;
  Target target;
  const char* comment;
};

constexpr const char* kSections[] = {"machine", "block", "root", "tip", "cut", "gcode"};

std::vector<Field> FaceFields(const char* section, FaceSettings& f) {
  return {
      {section, "profile", &f.profile, "profile file, relative to this file's folder"},
      {section, "chord", &f.chord, "mm"},
      {section, "x", &f.x, "mm, leading edge from the tower origin (sweep)"},
      {section, "y", &f.y, "mm, leading edge height (dihedral)"},
      {section, "incidence", &f.incidence, "degrees, positive raises the leading edge"},
      {section, "pivot", &f.pivot, "chord fraction the incidence turns about"},
  };
}

// Every key, in the order of a fresh file.
std::vector<Field> Fields(Project& p) {
  std::vector<Field> fields = {
      {"machine", "tower_distance", &p.machine.tower_distance,
       "mm, from the left tower plane to the right one"},
      {"machine", "travel_x", &p.machine.travel_x, "mm, tower X from 0 to this"},
      {"machine", "travel_y", &p.machine.travel_y, "mm, tower Y from 0 to this"},
      {"machine", "max_tower_speed", &p.machine.max_tower_speed, "mm/s"},
      {"machine", "safe_height", &p.machine.safe_height, "mm, tower Y with the wire off"},
      {"block", "left", &p.block.left, "mm, from the left tower plane to the block's left face"},
      {"block", "width", &p.block.width, "mm, from the block's left face to its right face"},
  };
  for (const Field& f : FaceFields("root", p.root)) fields.push_back(f);
  for (const Field& f : FaceFields("tip", p.tip)) fields.push_back(f);
  const std::vector<Field> rest = {
      {"cut", "speed", &p.cut.speed, "mm/s, speed of the faster face"},
      {"cut", "kerf", &p.cut.kerf, "mm, full kerf on both faces"},
      {"cut", "kerf_root", &p.cut.kerf_root, "mm, kerf on the root face"},
      {"cut", "kerf_tip", &p.cut.kerf_tip, "mm, kerf on the tip face"},
      {"cut", "kerf_model", &p.cut.kerf_model, "[[mm/s, mm], ...], kerf by face speed"},
      {"cut", "lead_in", &p.cut.lead_in, "mm behind the trailing edge"},
      {"cut", "tolerance", &p.cut.tolerance, "mm"},
      {"cut", "mirror", &p.cut.mirror, "true puts the root on the right face"},
      {"cut", "mitre_limit", &p.cut.mitre_limit, "half kerfs, longest corner point"},
      {"gcode", "axes", &p.gcode.axes, "left X, left Y, right X, right Y"},
      {"gcode", "feed", &p.gcode.feed, "\"inverse-time\" (G93) or \"units-per-minute\" (G94)"},
      {"gcode", "heat", &p.gcode.heat, "S of M3, 0 for none"},
      {"gcode", "preheat", &p.gcode.preheat, "s of G4 after M3"},
  };
  fields.insert(fields.end(), rest.begin(), rest.end());
  return fields;
}

bool Required(const Field& f) {
  const std::string key = f.key;
  return key == "profile" || key == "chord";
}

// ---- Reading.

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const toml::source_position& at, const std::string& message) const {
    throw ProjectError(file_ + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                       ": " + message);
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw ProjectError(file_ + ": " + message);
  }

  void Read(const toml::node& node, const Field& f) const {
    const std::string name = std::string("[") + f.section + "] " + f.key;
    const auto at = node.source().begin;
    std::visit(
        [&](auto* target) {
          using T = std::remove_pointer_t<decltype(target)>;
          if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::optional<double>>) {
            *target = Number(node, name);
          } else if constexpr (std::is_same_v<T, std::string>) {
            if (!node.is_string()) Fail(at, name + " doit être un texte entre guillemets");
            *target = *node.value<std::string>();
          } else if constexpr (std::is_same_v<T, bool>) {
            if (!node.is_boolean()) Fail(at, name + " doit valoir true ou false");
            *target = *node.value<bool>();
          } else if constexpr (std::is_same_v<T, FeedMode>) {
            const std::string mode = node.value_or(std::string());
            if (mode == "inverse-time")
              *target = FeedMode::kInverseTime;
            else if (mode == "units-per-minute")
              *target = FeedMode::kUnitsPerMinute;
            else
              Fail(at, name + " doit valoir \"inverse-time\" ou \"units-per-minute\"");
          } else {
            const toml::array* pairs = node.as_array();
            if (!pairs || pairs->empty())
              Fail(at, name + " doit être une liste de paires [vitesse, saignée]");
            target->clear();
            for (const toml::node& pair : *pairs) {
              const toml::array* two = pair.as_array();
              if (!two || two->size() != 2)
                Fail(pair.source().begin, name + " : paire [vitesse, saignée] attendue");
              target->push_back({Number((*two)[0], name), Number((*two)[1], name)});
            }
          }
        },
        f.target);
  }

 private:
  double Number(const toml::node& node, const std::string& name) const {
    if (const auto i = node.value_exact<int64_t>()) return static_cast<double>(*i);
    if (const auto d = node.value_exact<double>()) return *d;
    Fail(node.source().begin, name + " doit être un nombre");
  }

  std::string file_;
};

toml::table ParseToml(std::string_view text, const std::string& file) {
  try {
    return toml::parse(text, std::string_view(file));
  } catch (const toml::parse_error& e) {
    Reader(file).Fail(e.source().begin, "erreur de syntaxe TOML : " + std::string(e.description()));
  }
}

}  // namespace

Project ParseProject(std::string_view text, const std::filesystem::path& file_name) {
  const std::string file = file_name.string();
  const Reader reader(file);
  const toml::table root = ParseToml(text, file);
  Project project;
  project.folder = file_name.parent_path();
  project.source_text = std::string(text);
  std::vector<Field> fields = Fields(project);

  for (const char* section : kSections) {
    const toml::node* node = root.get(section);
    if (node == nullptr) {
      if (std::string(section) == "root" || std::string(section) == "tip")
        reader.Fail(std::string("section [") + section + "] manquante");
      continue;
    }
    const toml::table* table = node->as_table();
    if (table == nullptr)
      reader.Fail(node->source().begin, std::string(section) + " doit être une section");
    for (const auto& [key, value] : *table) {
      const Field* field = nullptr;
      for (const Field& f : fields)
        if (f.section == std::string(section) && f.key == key.str()) field = &f;
      if (field == nullptr)
        reader.Fail(key.source().begin,
                    std::string("clé inconnue [") + section + "] " + std::string(key.str()));
      reader.Read(value, *field);
    }
    for (const Field& f : fields)
      if (f.section == std::string(section) && Required(f) && !table->contains(f.key))
        reader.Fail(table->source().begin, std::string("[") + section + "] " + f.key + " manque");
  }
  const toml::node* cut = root.get("cut");
  if (cut && cut->as_table() && cut->as_table()->contains("kerf_model")) {
    for (const char* other : {"kerf", "kerf_root", "kerf_tip"})
      if (cut->as_table()->contains(other))
        reader.Fail(cut->as_table()->get("kerf_model")->source().begin,
                    std::string("[cut] kerf_model exclut ") + other);
  }

  // Values out of range, at the value when the file has it.
  const std::vector<ValueProblem> problems = ValueProblems(project);
  if (!problems.empty()) {
    const ValueProblem& problem = problems.front();
    const toml::node* section = root.get(problem.section);
    const toml::node* value =
        section && section->as_table() ? section->as_table()->get(problem.key) : nullptr;
    if (value) reader.Fail(value->source().begin, problem.message);
    if (section) reader.Fail(section->source().begin, problem.message);
    reader.Fail(problem.message);
  }
  return project;
}

Project LoadProject(const std::filesystem::path& file) {
  return ParseProject(ReadTextFile<ProjectError>(file), file);
}

// ---- Writing.

namespace {

std::string StringText(const std::string& s) {
  std::string out = "\"";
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

// The value's TOML text, or nothing when the key is left out.
std::optional<std::string> ValueText(const Field& f) {
  return std::visit(
      [](auto* target) -> std::optional<std::string> {
        using T = std::remove_pointer_t<decltype(target)>;
        if constexpr (std::is_same_v<T, double>) {
          return ShortText(*target);
        } else if constexpr (std::is_same_v<T, std::optional<double>>) {
          if (!*target) return std::nullopt;
          return ShortText(**target);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return StringText(*target);
        } else if constexpr (std::is_same_v<T, bool>) {
          return *target ? "true" : "false";
        } else if constexpr (std::is_same_v<T, FeedMode>) {
          return *target == FeedMode::kInverseTime ? "\"inverse-time\"" : "\"units-per-minute\"";
        } else {
          if (target->empty()) return std::nullopt;
          std::string s = "[";
          for (const KerfPoint& k : *target)
            s += (s.size() > 1 ? ", [" : "[") + ShortText(k.speed) + ", " + ShortText(k.kerf) + "]";
          return s + "]";
        }
      },
      f.target);
}

std::string FreshText(Project& project) {
  std::string text =
      "# Filtrac wing project: lengths in mm, speeds in mm/s, angles in degrees, times in s.\n";
  const char* section = "";
  for (const Field& f : Fields(project)) {
    const auto value = ValueText(f);
    if (std::string(f.section) != section) {
      section = f.section;
      text += std::string("\n[") + section + "]\n";
    }
    if (value) text += std::string(f.key) + " = " + *value + "  # " + f.comment + "\n";
  }
  return text;
}

// Byte offsets of positions in a text, from toml++'s lines and code-point columns.
class Positions {
 public:
  explicit Positions(const std::string& text) : text_(text) {
    line_start_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') line_start_.push_back(i + 1);
  }

  std::size_t Offset(const toml::source_position& at) const {
    std::size_t i = line_start_[std::min<std::size_t>(at.line, line_start_.size()) - 1];
    for (std::size_t column = 1; column < at.column && i < text_.size(); ++column) {
      ++i;
      while (i < text_.size() && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
  }
  std::size_t LineStart(std::size_t line) const { return line_start_[line - 1]; }
  std::size_t LineEnd(std::size_t line) const {
    return line < line_start_.size() ? line_start_[line] : text_.size();
  }

 private:
  const std::string& text_;
  std::vector<std::size_t> line_start_;
};

struct Edit {
  std::size_t from;
  std::size_t to;
  std::string text;
};

// The kept text with each key's new value in place; nothing when the text's layout does not
// allow it (a section written inline or as dotted keys).
std::optional<std::string> EditedText(Project& project) {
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
  const std::vector<Field> fields = Fields(project);
  // Each key as the text has it, the default where it has none.
  Project current;
  std::vector<Field> current_fields = Fields(current);
  for (const char* section : kSections) {
    const toml::node* node = root.get(section);
    const toml::table* table = node ? node->as_table() : nullptr;
    if (node && (!table || table->is_inline())) return std::nullopt;
    std::string added;
    std::size_t last_line = table ? table->source().begin.line : 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Field& f = fields[i];
      if (f.section != std::string(section)) continue;
      const auto value = ValueText(f);
      const toml::node* old = table ? table->get(f.key) : nullptr;
      if (old) {
        if (old->source().begin.line < table->source().begin.line) return std::nullopt;
        last_line = std::max<std::size_t>(last_line, old->source().end.line);
        Reader(std::string()).Read(*old, current_fields[i]);
        if (value && ValueText(current_fields[i]) == value) continue;
        if (value) {
          edits.push_back(
              {positions.Offset(old->source().begin), positions.Offset(old->source().end), *value});
        } else {
          // The key goes: its whole line or lines.
          const auto key = table->find(f.key)->first.source().begin;
          edits.push_back(
              {positions.LineStart(key.line), positions.LineEnd(old->source().end.line), ""});
        }
      } else if (value && (ValueText(current_fields[i]) != value || Required(f))) {
        added += std::string(f.key) + " = " + *value + "  # " + f.comment + "\n";
      }
    }
    if (added.empty()) continue;
    if (table) {
      const std::size_t at = positions.LineEnd(last_line);
      edits.push_back({at, at, (at > 0 && source[at - 1] != '\n' ? "\n" : "") + added});
    } else {
      appended += std::string("\n[") + section + "]\n" + added;
    }
  }
  std::string text = source;
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.from > b.from; });
  for (const Edit& e : edits) text.replace(e.from, e.to - e.from, e.text);
  if (!appended.empty() && !text.empty() && text.back() != '\n') text += '\n';
  return text + appended;
}

}  // namespace

std::string ProjectText(const Project& project) {
  Project copy = project;
  if (!copy.source_text.empty()) {
    if (const auto edited = EditedText(copy)) return *edited;
  }
  return FreshText(copy);
}

void SaveProject(const Project& project, const std::filesystem::path& file) {
  WriteOutputFile(file, ProjectText(project));
}

}  // namespace filtrac::wing
