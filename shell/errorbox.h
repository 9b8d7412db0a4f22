// The error box: what the user sees of an error that stops a command.
#pragma once

#include <QString>
#include <exception>

namespace filtrac {

// The application's title: the program file's name up to its first dot, every character
// after the first in lower case ("FILTRAC.EXE" gives "Filtrac").
QString ApplicationTitle();

// A critical message box with an OK button, titled with the application's title, reading
// the message followed by a full stop. The program's other windows are disabled while it
// is open. Asked for inside a call that is not built to be re-entered (see
// `ErrorBoxDeferral`), it opens once that call has returned, from the event loop.
void ShowErrorBox(const QString& message);

// While one lives, error boxes wait: the box runs a nested event loop, and toolkit code
// such as a resize, a layout or a paint does not survive one running inside it (a deferred
// delete there frees what it still reads). The boxes asked for meanwhile open once the
// outermost deferral has ended, in order, a message waiting twice shown once. The
// application object opens one around every event but the user's input, timers and queued
// calls.
class ErrorBoxDeferral {
 public:
  explicit ErrorBoxDeferral(bool active = true);
  ~ErrorBoxDeferral();
  ErrorBoxDeferral(const ErrorBoxDeferral&) = delete;
  ErrorBoxDeferral& operator=(const ErrorBoxDeferral&) = delete;

  // True while any deferral lives.
  static bool Active();
  // True from a box held back until the last one held back has been closed: the boxes to
  // come are known once it is false.
  static bool Waiting();

 private:
  bool active_;
};

// The error box for an error: the editor's errors with their whole message, NUL bytes
// included; running out of memory as "Mémoire insuffisante"; any other with what it says.
void ShowError(const std::exception& error);

// Runs an event handler, taken as it is (no copy, no allocation per event); an error it
// raises abandons the rest of it, with what it already changed, and shows the error box. Handlers
// report their own errors this way so that no exception unwinds through the toolkit's frames, which
// are not built for it; the application object still catches whatever escapes elsewhere.
template <typename Handler>
void HandleErrors(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

}  // namespace filtrac
