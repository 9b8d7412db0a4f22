#include "wing/textfile.h"

#include <algorithm>
#include <memory>

#include "errors/error.h"
#include "files/filereader.h"

namespace filtrac::wing {

namespace {

// "16 Mio", "1000 octets": a file's limit as the messages give it.
std::string SizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " Mio";
  return std::to_string(bytes) + " octets";
}

// The number of the first line longer than `limit` bytes, or 0.
std::size_t LongLine(const std::string& text, std::size_t limit) {
  std::size_t line = 1;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = LineEnd(text, start);
    if (end - start > limit) return line;
    if (end == text.size()) return 0;
    start = NextLineStart(text, end);
    ++line;
  }
}

}  // namespace

std::size_t LineEnd(std::string_view text, std::size_t start) {
  // Byte by byte: find_first_of would look each byte up in its set with memchr.
  while (start < text.size() && text[start] != '\n' && text[start] != '\r') ++start;
  return start;
}

std::size_t NextLineStart(std::string_view text, std::size_t end) {
  return end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
}

std::string ReadTextFile(const std::filesystem::path& file, TextLimits limits) {
  const std::string name = file.string();
  system::InputFile in(file);
  if (in.state() == system::InputFile::State::kCannotOpen)
    throw Error(name + ": Ne peut ouvrir le fichier");
  if (in.state() == system::InputFile::State::kNotRegular)
    throw Error(name + ": Ne peut lire le fichier : ce n'est pas un fichier ordinaire");
  std::string text;
  // Read through a block of its own, which the text's growing would first fill with zeros.
  constexpr std::size_t kBlock = 1 << 16;
  const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
  // One byte beyond the limit tells a file that is too long from one that just fits.
  while (text.size() <= limits.file_bytes) {
    const std::ptrdiff_t n =
        in.Read(block.get(), std::min(kBlock, limits.file_bytes + 1 - text.size()));
    if (n < 0) throw Error(name + ": Ne peut lire le fichier");
    if (n == 0) break;
    text.append(block.get(), static_cast<std::size_t>(n));
  }
  if (text.size() > limits.file_bytes)
    throw Error(name + ": fichier trop long : plus de " + SizeText(limits.file_bytes));
  if (const std::size_t line = LongLine(text, limits.line_bytes))
    throw Error(name + ":" + std::to_string(line) + ": ligne trop longue : plus de " +
                std::to_string(limits.line_bytes) + " octets");
  return text;
}

}  // namespace filtrac::wing
