// Writing files: a file's contents replaced atomically, and standard output made binary. The
// one place where writing differs between operating systems.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace filtrac::system {

// Makes `bytes` the contents of the file at `path`, or returns false and changes nothing
// that was there:
// - a regular file (or a new one) is replaced atomically: a temporary file beside it,
//   created with no wider permissions than the final ones, is written, flushed to the disk
//   and renamed over it. A replaced file keeps its permission bits (never set-user-id or
//   set-group-id) and, where the user may set them, its owner and group. The temporary
//   name is short, so names up to the system's limit can be written;
// - through symbolic links, the file they lead to is written and the links stay;
// - a file the user may not write, or that nobody may write (mode 444), is refused;
// - an existing target that is not a regular file (a device, a FIFO, a terminal) is written
//   in place, as it is; a folder is refused;
// - SIGINT, SIGTERM or SIGHUP during the write (when the program leaves them to their default
//   action) removes the temporary file before the program ends by the signal as it would
//   have, so the old file stays as it was and nothing is left beside it. A SIGKILL cannot be
//   caught: it may leave the hidden temporary `.filtrac-XXXXXXXX.tmp` beside the file.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// The same with contents made piece by piece, so they need not all be in memory at once:
// `produce` hands each piece in order to the writer it is given, which returns false when a
// piece could not be written. When `produce` returns false or throws, nothing changes (a
// device, a FIFO or a terminal may have had some pieces) and the exception goes on.
using PieceWriter = std::function<bool(std::string_view piece)>;
bool ReplaceFileContents(const std::filesystem::path& path,
                         const std::function<bool(const PieceWriter& write)>& produce);

// Makes standard output binary, so CR LF line ends pass unchanged.
void SetBinaryStdout();

}  // namespace filtrac::system
