// The pointer shapes of the editing modes, read from the program's own cursor files.
#pragma once

#include <QCursor>
#include <QString>

#include "editor/editorstate.h"

namespace filtrac {

// Reads a Windows cursor file of the kind the program ships: the picture of its first image,
// an uncompressed 32-bit bitmap with its mask, with the hotspot its directory entry gives. A
// file that cannot be read so (missing, empty, cut short, another kind of file or of picture,
// a hotspot outside the picture) gives the default arrow, without a message, so a lost file
// never stops the user from changing modes.
QCursor LoadCursorFile(const QString& path);

// Where the cursor file `name` ("add.cur") lives: `<program folder>/bin/name`, as in the build
// tree, else `<program folder>/../share/filtrac/bin/name`, as installed (with the folders the
// build was configured for). The first of these that exists; when none does, the first, whose
// load then fails into the arrow. Never relative to the current directory, which the save
// dialog may change.
QString FindCursorFile(const QString& name);

// The same, below a given program folder rather than the running program's.
QString FindCursorFile(const QString& name, const QString& programDir);

// The cursor file of a mode: "add.cur", "cross.cur" or "move.cur".
QString ModeCursorFile(Mode mode);

// The pointer shape of a mode, from its file below `programDir`:
// `LoadCursorFile(FindCursorFile(ModeCursorFile(mode), programDir))`.
QCursor ModeCursor(Mode mode, const QString& programDir);

}  // namespace filtrac
