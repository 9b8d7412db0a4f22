#include "wing/profile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "errors/error.h"
#include "wing/numbers.h"
#include "wing/stop.h"
#include "wing/textfile.h"

namespace filtrac::wing {

namespace {

// The blanks between fields, tested byte by byte: find_first_of would look each byte up in
// the set with memchr.
bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');  // tab, LF, VT, FF, CR
}

// A line of the profile's text, without its end and surrounding blanks: 16 bytes, so that the
// lines of a file take no more than four times its size.
struct Line {
  const char* data;
  std::uint32_t size;
  int number;
  std::string_view text() const { return {data, size}; }
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Lines end with LF, CR LF or a lone CR (old Mac files).
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t ends = 0;  // CR LF is one
  for (std::size_t i = 0; i < text.size(); ++i)
    ends += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  lines.reserve(ends + 1);
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = LineEnd(text, start);
    const std::string_view line = Trim(text.substr(start, end - start));
    lines.push_back({line.data(), static_cast<std::uint32_t>(line.size()), ++number});
    start = NextLineStart(text, end);
  }
  return lines;
}

// The blank-separated fields of a line: how many, and the first few, as many as a line of any
// kind has (a ".cut" line five), in place in the text rather than copied.
class LineFields {
 public:
  explicit LineFields(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
      if (IsBlank(line[i])) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < line.size() && !IsBlank(line[end])) ++end;
      if (count_ < kKept) fields_[count_] = line.substr(i, end - i);
      ++count_;
      i = end;
    }
  }
  std::size_t size() const { return count_; }
  std::string_view operator[](std::size_t i) const { return fields_[i]; }  // i < 5
  const std::string_view* begin() const { return fields_.data(); }
  const std::string_view* end() const { return fields_.data() + std::min(count_, kKept); }

 private:
  static constexpr std::size_t kKept = 5;
  std::array<std::string_view, kKept> fields_;
  std::size_t count_ = 0;
};

// A line or a field as a message quotes it: whole up to 60 bytes, else its start and "...",
// never cut inside a UTF-8 character.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kQuoted = 60;
  if (text.size() <= kQuoted) return "'" + std::string(text) + "'";
  std::size_t cut = kQuoted;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "'" + std::string(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) +
         " octets)";
}

// A number in C notation ("." for decimals), over the whole field.
std::optional<double> ReadNumber(std::string_view field, bool comma_too = false) {
  std::string copy;  // only for a ".cut" file's fields, which may have ","
  if (comma_too) {
    copy.assign(field);
    std::replace(copy.begin(), copy.end(), ',', '.');
    field = copy;
  }
  const char* begin = field.data();
  const char* end = begin + field.size();
  if (begin != end && *begin == '+') ++begin;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end || begin == end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

class Reader {
 public:
  Reader(const std::string& file_name, const std::stop_token& stop)
      : file_name_(file_name), stop_(stop) {}

  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw Error(file_name_ + ":" + std::to_string(line) + ": " + message);
  }
  [[noreturn]] void Fail(const std::string& message) const {
    throw Error(file_name_ + ": " + message);
  }

  // Both numbers of an "x y" line.
  Point2 ReadPoint(const Line& line) const {
    CheckStop();
    const LineFields fields(line.text());
    if (fields.size() != 2)
      Fail(line.number, "deux nombres attendus, x et y : " + Quoted(line.text()));
    return {Coordinate(line, fields[0]), Coordinate(line, fields[1])};
  }

  // A number that places a point: one beyond `kFarthestCoordinate` would overflow the
  // engine's arithmetic, from this reader's areas on.
  double Coordinate(const Line& line, std::string_view field, bool comma_too = false) const {
    const double value = Number(line, field, comma_too);
    if (std::abs(value) > kFarthestCoordinate)
      Fail(line.number, "coordonnée trop grande (au plus " + FixedText(kFarthestCoordinate, 0) +
                            " en valeur absolue) : " + Quoted(field));
    return value;
  }

  double Number(const Line& line, std::string_view field, bool comma_too = false) const {
    const auto value = ReadNumber(field, comma_too);
    if (!value) Fail(line.number, "nombre attendu : " + Quoted(field));
    NoteDecimals(field);
    return *value;
  }

  // The step the numbers read so far are rounded to (`Profile::rounding`).
  double Rounding() const {
    return exponent_ || decimals_ >= kFullDecimals ? 0 : std::pow(10.0, -decimals_);
  }

  // The left tower's point of a ".cut" line "T:t XG:x YG:y XD:x YD:y".
  Point2 ReadCutLine(const Line& line) const {
    CheckStop();
    const LineFields fields(line.text());
    if (fields.size() != 5 || fields[0].rfind("T:", 0) != 0 || fields[1].rfind("XG:", 0) != 0 ||
        fields[2].rfind("YG:", 0) != 0 || fields[3].rfind("XD:", 0) != 0 ||
        fields[4].rfind("YD:", 0) != 0)
      Fail(line.number, "ligne .cut attendue (T: XG: YG: XD: YD:) : " + Quoted(line.text()));
    for (std::string_view field : fields) Number(line, field.substr(field.find(':') + 1), true);
    return {Coordinate(line, fields[1].substr(3), true),
            Coordinate(line, fields[2].substr(3), true)};
  }

 private:
  // Every few thousand points: a check costs little beside reading them.
  void CheckStop() const {
    if (++points_ % 4096 == 0) ThrowIfStopped(stop_);
  }

  // The most decimals of a number: "1" and "0.5" beside "0.9500" are exact, not rounded to 1.
  // One pass over the field's bytes: find_first_of would look each one up with memchr.
  void NoteDecimals(std::string_view field) const {
    std::size_t point = std::string_view::npos;
    for (std::size_t i = 0; i < field.size(); ++i) {
      if (field[i] == 'e' || field[i] == 'E') {
        exponent_ = true;
        return;
      }
      if ((field[i] == '.' || field[i] == ',') && point == std::string_view::npos) point = i;
    }
    if (point != std::string_view::npos)
      decimals_ = std::max(decimals_, static_cast<int>(field.size() - point - 1));
  }

  // From nine decimals on, the rounding is far below any tolerance.
  static constexpr int kFullDecimals = 9;

  std::string file_name_;
  std::stop_token stop_;
  mutable std::size_t points_ = 0;
  mutable int decimals_ = 0;
  mutable bool exponent_ = false;
};

bool IsPointLine(std::string_view text) {
  const LineFields fields(text);
  return fields.size() == 2 && ReadNumber(fields[0]) && ReadNumber(fields[1]);
}

bool Skipped(const Line& line) {
  return line.text().empty() || line.text()[0] == '#';
}

// The Lednicer count line: two whole numbers of at least 2, which no coordinate pair of a
// unit-chord airfoil is.
bool IsCountLine(std::string_view text) {
  if (!IsPointLine(text)) return false;
  for (std::string_view field : LineFields(text)) {
    const double v = *ReadNumber(field);
    // Beyond any real count, and beyond what a whole number type holds.
    if (v < 2 || v > 1e9 || v != std::floor(v)) return false;
  }
  return true;
}

// Whether the first point line after line `count` is a chord fraction, as a Lednicer file's
// are; a named list of millimetre points may start with two whole numbers too.
bool UnitPointFollows(const std::vector<Line>& lines, std::size_t count) {
  for (std::size_t i = count + 1; i < lines.size(); ++i) {
    if (Skipped(lines[i])) continue;
    if (!IsPointLine(lines[i].text())) return true;  // a bad line, reported as Lednicer's
    const LineFields fields(lines[i].text());
    return std::abs(*ReadNumber(fields[0])) <= 1.5 && std::abs(*ReadNumber(fields[1])) <= 1.5;
  }
  return true;
}

Polyline ReadLednicer(const Reader& reader, const std::vector<Line>& lines, std::size_t count) {
  const LineFields fields(lines[count].text());
  const long upper_count = static_cast<long>(*ReadNumber(fields[0]));
  const long lower_count = static_cast<long>(*ReadNumber(fields[1]));
  // The two surfaces are the runs of point lines after the count line.
  std::vector<Polyline> runs;
  bool in_run = false;
  for (std::size_t i = count + 1; i < lines.size(); ++i) {
    if (Skipped(lines[i])) {
      in_run = false;
      continue;
    }
    if (!in_run) runs.emplace_back();
    in_run = true;
    runs.back().push_back(reader.ReadPoint(lines[i]));
  }
  const auto size = [&](std::size_t k) { return k < runs.size() ? runs[k].size() : 0; };
  if (runs.size() != 2 || static_cast<long>(size(0)) != upper_count ||
      static_cast<long>(size(1)) != lower_count)
    reader.Fail(lines[count].number, "le fichier annonce " + std::to_string(upper_count) + " et " +
                                         std::to_string(lower_count) + " points, il en a " +
                                         std::to_string(size(0)) + " et " +
                                         std::to_string(size(1)));
  // Upper from the trailing edge to the leading edge, then the lower surface.
  Polyline points(runs[0].rbegin(), runs[0].rend());
  points.insert(points.end(), runs[1].begin(), runs[1].end());
  return points;
}

// Closes and orders the loop as the header describes.
Profile Normalise(const Reader& reader, std::string name, ProfileKind kind, Polyline points) {
  points.erase(std::unique(points.begin(), points.end()), points.end());
  while (points.size() > 1 && points.back() == points.front()) points.pop_back();
  if (points.size() < 3) reader.Fail("moins de trois points distincts");
  const auto [min_x, max_x] = std::minmax_element(points.begin(), points.end(),
                                                  [](Point2 a, Point2 b) { return a.x < b.x; });
  if (!(max_x->x > min_x->x)) reader.Fail("le profil n'a pas d'étendue en x");
  const double area = SignedArea(points);
  if (area == 0) reader.Fail("le profil n'entoure aucune surface");
  if (area < 0) std::reverse(points.begin() + 1, points.end());
  const auto trailing = std::max_element(points.begin(), points.end(), [](Point2 a, Point2 b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  std::rotate(points.begin(), trailing, points.end());
  int leading = 0;
  double leading_distance = 0;  // of an airfoil's leading edge from its trailing edge
  for (int i = 1; i < static_cast<int>(points.size()); ++i) {
    const double distance = kind == ProfileKind::kAirfoil ? Distance(points[i], points[0]) : 0;
    const bool farther = kind == ProfileKind::kAirfoil ? distance > leading_distance
                                                       : points[i].x < points[leading].x;
    if (farther) {
      leading = i;
      leading_distance = distance;
    }
  }
  return {std::move(name), kind, std::move(points), leading};
}

}  // namespace

Profile ParseProfile(std::string_view text, const std::string& file_name,
                     const std::stop_token& stop) {
  const Reader reader(file_name, stop);
  const std::vector<Line> lines = SplitLines(text);
  std::size_t first = 0;
  while (first < lines.size() && Skipped(lines[first])) ++first;
  if (first == lines.size()) reader.Fail("fichier vide");

  std::string name = std::filesystem::path(file_name).filename().string();
  Polyline points;
  points.reserve(lines.size() - first);  // at most one a line, never grown twice over
  ProfileKind kind = ProfileKind::kShape;
  if (lines[first].text().rfind("T:", 0) == 0) {
    for (std::size_t i = first; i < lines.size(); ++i)
      if (!lines[i].text().empty()) points.push_back(reader.ReadCutLine(lines[i]));
  } else if (IsPointLine(lines[first].text())) {
    for (std::size_t i = first; i < lines.size(); ++i)
      if (!Skipped(lines[i])) points.push_back(reader.ReadPoint(lines[i]));
  } else {
    kind = ProfileKind::kAirfoil;
    name = std::string(lines[first].text());
    std::size_t next = first + 1;
    while (next < lines.size() && Skipped(lines[next])) ++next;
    if (next < lines.size() && IsCountLine(lines[next].text()) && UnitPointFollows(lines, next)) {
      points = ReadLednicer(reader, lines, next);
    } else {
      for (std::size_t i = next; i < lines.size(); ++i)
        if (!Skipped(lines[i])) points.push_back(reader.ReadPoint(lines[i]));
    }
  }
  Profile profile = Normalise(reader, std::move(name), kind, std::move(points));
  profile.rounding = reader.Rounding();
  return profile;
}

Profile ReadProfile(const std::filesystem::path& file, const std::stop_token& stop) {
  return ParseProfile(ReadTextFile(file, kProfileLimits), file.string(), stop);
}

}  // namespace filtrac::wing
