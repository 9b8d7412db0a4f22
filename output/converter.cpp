#include "output/converter.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "commandline/version.h"
#include "editor/editorstate.h"
#include "files/filereader.h"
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

// What the converter reads at most: in all, and in one line. Beyond them the input is refused,
// so an endless one (a device, a pipe that never ends) stops the run; the points kept take at
// most four times the bytes read.
constexpr std::size_t kMaxInput = std::size_t{256} << 20;
constexpr std::size_t kMaxLine = std::size_t{64} << 10;

enum class Reading { kDone, kReadError, kTooLarge, kLineTooLong };

// Calls `line` with each line that `read` gives as std::getline would give it, read in large
// blocks: `read(buffer, size)` puts up to `size` bytes in `buffer` and returns how many, 0 at
// the end, -1 on a read error.
template <typename Read, typename F>
Reading ForEachLine(Read&& read, F&& line) {
  std::vector<char> block(1 << 16);
  std::string carried;  // the start of a line that goes on in the next block
  std::size_t total = 0;
  while (true) {
    const std::ptrdiff_t n = read(block.data(), block.size());
    if (n < 0) return Reading::kReadError;
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
    if (total > kMaxInput) return Reading::kTooLarge;
    const char* p = block.data();
    const char* end = p + n;
    while (p < end) {
      const char* newline = static_cast<const char*>(std::memchr(p, '\n', end - p));
      if (newline == nullptr) {
        if (carried.size() + static_cast<std::size_t>(end - p) > kMaxLine)
          return Reading::kLineTooLong;
        carried.append(p, end);
        break;
      }
      if (carried.size() + static_cast<std::size_t>(newline - p) > kMaxLine)
        return Reading::kLineTooLong;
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
  if (!carried.empty()) line(std::string_view(carried));
  return Reading::kDone;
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
  const std::string source_name = input == "-" ? "l'entrée standard" : "le fichier " + input;
  std::optional<system::InputFile> file;
  if (input != "-") {
    file.emplace(input);
    if (file->state() == system::InputFile::State::kCannotOpen) {
      err << "filtrac-cut: Ne peut ouvrir le fichier " << input << '\n';
      return 1;
    }
    if (file->state() == system::InputFile::State::kNotRegular) {
      err << "filtrac-cut: Ne peut lire le fichier " << input
          << " : ce n'est pas un fichier ordinaire\n";
      return 1;
    }
  }
  const auto read = [&](char* buffer, std::size_t size) -> std::ptrdiff_t {
    if (file) return file->Read(buffer, size);
    in.read(buffer, static_cast<std::streamsize>(size));
    return in.bad() ? -1 : static_cast<std::ptrdiff_t>(in.gcount());
  };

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
    const Reading reading = ForEachLine(read, [&](std::string_view line) {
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
    switch (reading) {
      case Reading::kDone:
        break;
      case Reading::kReadError:
        err << "filtrac-cut: Ne peut lire " << source_name << '\n';
        return 1;
      case Reading::kTooLarge:
        err << "filtrac-cut: Ne peut lire " << source_name << " : plus de " << (kMaxInput >> 20)
            << " Mio\n";
        return 1;
      case Reading::kLineTooLong:
        err << "filtrac-cut: ligne " << number + 1 << ": ligne trop longue : plus de " << kMaxLine
            << " octets\n";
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
