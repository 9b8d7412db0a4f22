// The program's icon: a hot-wire cutter, two towers holding a wire through a foam block.
#pragma once

#include <QIcon>

namespace filtrac {

// Drawn in code at the usual icon sizes; needs a QGuiApplication.
QIcon FiltracIcon();

}  // namespace filtrac
