// How deep a project's TOML nests, found before the TOML library builds it: names and keys of
// many parts and nested values are refused at their start, everything else is left to the
// TOML parser.
#include <gtest/gtest.h>

#include "errors/error.h"
#include "wing/projectfile.h"
#include "wing/tomlnesting.h"

namespace filtrac::wing {
namespace {

std::string Repeated(const std::string& part, int count, const std::string& between) {
  std::string text = part;
  for (int i = 1; i < count; ++i) text += between + part;
  return text;
}

TEST(TomlNesting, FindsTheFirstNameKeyOrValueDeeperThanTheLimit) {
  const struct {
    std::string text;
    std::optional<TextPosition> at;  // at the limit 4
  } cases[] = {
      {"[a.b.c.d]\n", std::nullopt},
      {"[a.b.c.d.e]\n", TextPosition{1, 1}},
      {"[[a.b.c]]\n", std::nullopt},  // the array of tables is one level more
      {"[[a.b.c.d]]\n", TextPosition{1, 1}},
      {"[[t]]\n[[t.u]]\n", std::nullopt},  // root, t, its table, u, its table
      {"[[t]]\n[[t.u]]\nq = 1\n", TextPosition{3, 1}},
      {"x = 1\n [ a . 'b' . \"c\" . d ]\n", std::nullopt},
      {"x = 1\n [ a . 'b' . \"c\" . d . e ]\n", TextPosition{2, 2}},
      {"[a.b]\nc.d = 1\n", std::nullopt},
      {"[a.b]\nc.d.e = 1\n", TextPosition{2, 1}},
      {"[a]\nb = [[1, 2], [3]]\n", std::nullopt},
      {"[a]\nb = [[1, [2]]]\n", TextPosition{2, 11}},
      {"a = [\n  # [[[[\n  [1,\n   [2,\n    [3]]]]\n", TextPosition{5, 6}},
      {"a = {b = {c = {d = 1}}}\n", std::nullopt},
      {"a = {b = {c.d = {e = 1}}}\n", TextPosition{1, 18}},
      // Dots and brackets inside strings and comments are no nesting.
      {"[a]\n\"b.c.d.e.f\" = 'x.y.z.w.v'  # a.b.c.d.e\n", std::nullopt},
      {"a = \"\"\"\n[[[[[[\n\\\"\"\"[[[[\"\"\"\"\"\nb = '''[[[[[\n'''\n", std::nullopt},
      {"a = 'it''s'\n", std::nullopt},
      {"a = 1.5\nb = 1979-05-27T07:32:00.999\n[c.d.e]\nf = 2.5e3\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto at = TooDeepAt(c.text, 4);
    ASSERT_EQ(at.has_value(), c.at.has_value());
    if (at) {
      EXPECT_EQ(at->line, c.at->line);
      EXPECT_EQ(at->column, c.at->column);
    }
  }
}

// A name or key of 50,000 parts (a 100 KB file) would overflow the stack inside the TOML
// library.
TEST(TomlNesting, DeepProjectsAreRefusedWithAMessage) {
  const std::string project =
      "[root]\nprofile = \"a.dat\"\nchord = 200\n[tip]\nprofile = \"b.dat\"\nchord = 150\n";
  const std::string parts = Repeated("a", 50'000, ".");
  const std::string message =
      "imbrication trop profonde : plus de 100 niveaux de tables, de clés et de listes";
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {project + "[" + parts + "]\n", "p.toml:7:1: " + message},
      {project + "[[" + parts + "]]\n", "p.toml:7:1: " + message},
      {project + "[window]\n" + parts + " = 1\n", "p.toml:8:1: " + message},
      {project + "[window]\nx = {" + parts + " = 1}\n", "p.toml:8:6: " + message},
      {"[window]\nx = " + Repeated("{a.a = ", 100, "") + "1" + std::string(100, '}') + "\n" +
           project,
       "p.toml:2:349: " + message},  // the 50th key, at depth 102
  };
  for (const auto& c : cases) {
    try {
      ParseProject(c.text, "p.toml");
      ADD_FAILURE() << "no error, expected " << c.message;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // As deep as the limit is read.
  const Project deep = ParseProject(
      project + "[" + Repeated("a", 99, ".") + "]\n" + Repeated("b", 1, ".") + " = 1\n", "p.toml");
  EXPECT_EQ(deep.tip.chord, 150);
}

}  // namespace
}  // namespace filtrac::wing
