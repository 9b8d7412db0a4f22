#include "aile/menukeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace filtrac::aile {

namespace {

// The text a field types into: the field itself, or the line of a spin box or combo box.
QLineEdit* TypedText(QObject* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit;
  return field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

MenuKeys::MenuKeys(QWidget& window, QAction& undo, QAction& redo, std::function<void()> take_typed)
    : QObject(&window),
      window_(window),
      undo_(undo),
      redo_(redo),
      take_typed_(std::move(take_typed)) {
  qApp->installEventFilter(this);
}

MenuKeys::~MenuKeys() {
  qApp->removeEventFilter(this);
}

bool MenuKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  auto* field = qobject_cast<QWidget*>(watched);
  if (field == nullptr || !window_.isAncestorOf(field)) return false;
  QLineEdit* text = TypedText(field);
  if (text == nullptr) return false;
  const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
  QAction* menu_action = nullptr;
  for (QAction* action : window_.findChildren<QAction*>())
    if (action->shortcuts().contains(keys)) menu_action = action;
  if (menu_action == nullptr) return false;
  // The field's own typing first.
  if (menu_action == &undo_ && text->isUndoAvailable()) return false;
  if (menu_action == &redo_ && text->isRedoAvailable()) return false;
  if (menu_action != &undo_ && menu_action != &redo_) take_typed_();
  event->ignore();  // not the field's: the shortcut goes to the menu
  return true;
}

}  // namespace filtrac::aile
