// Reading a whole text file, for the profile and project readers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace filtrac::wing {

// How much of a file a reader takes: its size and the length of each of its lines, in bytes.
// Beyond them a file is refused rather than read, so no file needs more memory than a few
// times what a reader can use of it.
struct TextLimits {
  std::size_t file_bytes;
  std::size_t line_bytes;
};

// The file's bytes, or `Error` with the message that says why not:
// - "<file>: Ne peut ouvrir le fichier" for a file that cannot be opened;
// - "<file>: Ne peut lire le fichier : ce n'est pas un fichier ordinaire" for a folder, a
//   device, a FIFO or a socket (refused at once: /dev/zero never ends, a FIFO may never be
//   written), symbolic links followed;
// - "<file>: Ne peut lire le fichier" for a failed read;
// - "<file>: fichier trop long : plus de 16 Mio" beyond `file_bytes` (16 MiB there);
// - "<file>:7: ligne trop longue : plus de 4096 octets" beyond `line_bytes` (4096 there), the
//   lines ended by LF, CR LF or a lone CR.
std::string ReadTextFile(const std::filesystem::path& file, TextLimits limits);

// Where the line from `start` ends: the first CR or LF at or after it, else the text's size.
std::size_t LineEnd(std::string_view text, std::size_t start);
// Where the next line starts, after the end of a line at `end` (its LF, CR LF or lone CR).
std::size_t NextLineStart(std::string_view text, std::size_t end);

}  // namespace filtrac::wing
