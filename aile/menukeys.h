// The window's menu shortcuts from every field. A text field keeps some shortcuts for itself
// (Ctrl+Z and Ctrl+Y undo its typing, Ctrl+E goes to the end of the line), so that with the
// keyboard in a field the menus would not answer them. Here a field keeps only the undo and
// redo of its own typing while it has some (the typing since its value was last taken); every
// other key of the menus goes to the window, once the value typed into the field is taken.
#pragma once

#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace filtrac::aile {

class MenuKeys : public QObject {
 public:
  // Watches the keys typed into `window`'s fields; `take_typed` takes the value typed into
  // the field that has the keyboard, as Enter would. Installed on the application.
  MenuKeys(QWidget& window, QAction& undo, QAction& redo, std::function<void()> take_typed);
  ~MenuKeys() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QAction& undo_;
  QAction& redo_;
  std::function<void()> take_typed_;
};

}  // namespace filtrac::aile
