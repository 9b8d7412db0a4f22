// What the cut-data, help and about windows share: their placement and size from the designed
// frame, the show command of the menus, and the borderless note areas in the menu colour.
#pragma once

#include <span>

#include <QRect>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace filtrac {

// The designed sizes are outer frame sizes; the client area is this much smaller (the side
// borders, and the caption bar with the bottom border).
inline constexpr int kFrameExtraWidth = 8;
inline constexpr int kFrameExtraHeight = 27;

// Captions the window, sizes its client area from the designed frame, moves its frame to the
// designed position. The window only hides when closed, so that it can be shown again as it was
// left, and it never ends the program.
void SetUpSecondaryWindow(QWidget* window, const QString& caption, const QRect& designedFrame);

// Shows a hidden window where it was left and activates it; a window already shown is left as
// it is (not raised, not activated).
void ShowSecondaryWindow(QWidget* window);

// A text area used as a notice at `geometry`: the lines, read-only, no frame, in the window
// (menu) colour.
void SetUpNoteArea(QPlainTextEdit* memo, const QRect& geometry, std::span<const char* const> lines);

// An "Ok" button at `geometry`; its window connects it to its own handler.
void SetUpOkButton(QPushButton* button, const char* name, const QRect& geometry);

}  // namespace filtrac
