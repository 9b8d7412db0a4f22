#include "output/converter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "commandline/version.h"
#include "editor/editorstate.h"
#include "numbers/errors.h"
#include "numbers/numbertext.h"
#include "output/converteroptions.h"
#include "output/cutdata.h"
#include "output/cutfile.h"

namespace filtrac {

namespace {

int UsageError(std::ostream& err, const std::string& message) {
  err << "filtrac-cut: " << message << '\n' << ConverterHelp();
  return 2;
}

// Files saved by some editors start with it; it is no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The points read, 16 bytes each, in blocks: growing never copies them, so there is never a
// second copy, and nothing is set aside beyond the last block.
class PointList {
 public:
  void Append(Real x, Real y) {
    if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<MmPoint[]>(kBlock));
    blocks_.back()[size_ % kBlock] = {x, y};
    ++size_;
  }
  std::size_t size() const { return size_; }
  const MmPoint& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }

 private:
  static constexpr std::size_t kBlock = 4096;  // 64 KiB
  std::vector<std::unique_ptr<MmPoint[]>> blocks_;
  std::size_t size_ = 0;
};

// Calls `line` with each line of `source` as std::getline would give it, read in large
// blocks. Returns false on a read error.
template <typename F>
bool ForEachLine(std::istream& source, F&& line) {
  std::vector<char> block(1 << 16);
  std::string carried;  // the start of a line that goes on in the next block
  while (source.read(block.data(), static_cast<std::streamsize>(block.size())) ||
         source.gcount() > 0) {
    const char* p = block.data();
    const char* end = p + source.gcount();
    while (p < end) {
      const char* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
      if (newline == nullptr) {
        carried.append(p, end);
        break;
      }
      if (carried.empty()) {
        line(std::string_view(p, newline - p));
      } else {
        carried.append(p, newline);
        line(std::string_view(carried));
        carried.clear();
      }
      p = newline + 1;
    }
  }
  if (source.bad()) return false;
  if (!carried.empty()) line(std::string_view(carried));
  return true;
}

// The first fields of a line, separated by runs of spaces and tabs, and how many there are.
struct Fields {
  std::string_view first[2];
  int count = 0;
};

Fields Split(std::string_view line) {
  Fields f;
  std::size_t i = 0;
  while (true) {
    i = line.find_first_not_of(" \t", i);
    if (i == std::string_view::npos) return f;
    const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
    if (f.count < 2) f.first[f.count] = line.substr(i, end - i);
    ++f.count;
    i = end;
  }
}

// The ".cut" text of the points, made and written a piece at a time.
bool WriteLines(const PointList& points, Real speed, const NumberFormat& format,
                const system::PieceWriter& write) {
  constexpr std::size_t kPiece = 1 << 16;
  std::string text;
  text.reserve(kPiece + 256);
  Real x0, y0;  // the start point
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MmPoint& p = points[i];
    AppendCutLine(text, format, MoveTime(x0, y0, p.x, p.y, speed), p.x, p.y, p.x, p.y);
    text += "\r\n";
    x0 = p.x;
    y0 = p.y;
    if (text.size() >= kPiece) {
      if (!write(text)) return false;
      text.clear();
    }
  }
  return text.empty() || write(text);
}

}  // namespace

int RunConverter(const std::vector<std::string>& args, const NumberFormat& systemFormat,
                 std::istream& in, std::ostream& out, std::ostream& err) {
  ConverterOptions a;
  if (const auto problem = ParseConverterOptions(args, a)) return UsageError(err, *problem);
  if (a.action == ConverterOptions::Action::kHelp) {
    out << ConverterHelp();
    return 0;
  }
  if (a.action == ConverterOptions::Action::kVersion) {
    out << "filtrac-cut " << kVersion << '\n';
    return 0;
  }
  NumberFormat format = systemFormat;
  if (a.decimalPoint) format.decimalSeparator = *a.decimalPoint;
  Real speed;
  try {
    speed = ParseSpeed(format, a.speed);
  } catch (const Error& e) {
    return UsageError(err, e.message());
  }

  const std::string input = a.files.empty() ? "-" : a.files[0];
  const std::string output = a.files.size() < 2 ? "-" : a.files[1];
  std::ifstream file;
  if (input != "-") {
    file.open(input, std::ios::binary);
    if (!file) {
      err << "filtrac-cut: Ne peut ouvrir le fichier " << input << '\n';
      return 1;
    }
  }
  std::istream& source = input == "-" ? in : file;

  // Every line is read before anything is written. A move whose time cannot be computed is
  // found while reading, but a bad line further on is still the one reported, as when the
  // lines are made only after reading them all.
  PointList points;
  int number = 0;
  int failing_move_line = 0;
  std::string failing_move;
  try {
    Real x0, y0;
    std::string x_text, y_text;
    const bool read = ForEachLine(source, [&](std::string_view line) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (number == 1 && line.starts_with(kByteOrderMark))
        line.remove_prefix(kByteOrderMark.size());
      const Fields fields = Split(line);
      if (fields.count == 0 || fields.first[0][0] == '#') return;
      if (fields.count != 2) throw Error("deux valeurs attendues, X et Y");
      const Real x = ParseField(format, x_text.assign(fields.first[0]));
      const Real y = ParseField(format, y_text.assign(fields.first[1]));
      if (failing_move.empty()) {
        try {
          MoveTime(x0, y0, x, y, speed);
        } catch (const Error& e) {
          failing_move_line = number;
          failing_move = e.message();
        }
      }
      points.Append(x, y);
      x0 = x;
      y0 = y;
    });
    if (!read) {
      err << "filtrac-cut: Ne peut lire "
          << (input == "-" ? "l'entrée standard" : "le fichier " + input) << '\n';
      return 1;
    }
  } catch (const Error& e) {
    err << "filtrac-cut: ligne " << number << ": " << e.message() << '\n';
    return 1;
  }
  if (!failing_move.empty()) {
    // The lines made are those of the points before the failing one.
    err << "filtrac-cut: ligne " << failing_move_line << ": " << failing_move << '\n';
    return 1;
  }

  try {
    if (output == "-") {
      WriteLines(points, speed, format, [&](std::string_view piece) {
        return static_cast<bool>(
            out.write(piece.data(), static_cast<std::streamsize>(piece.size())));
      });
      out << std::flush;
      if (!out) throw Error("Ne peut écrire la sortie standard");
    } else {
      WriteCutFile(output, [&](const system::PieceWriter& write) {
        return WriteLines(points, speed, format, write);
      });
    }
  } catch (const Error& e) {
    err << "filtrac-cut: " << e.message() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace filtrac
