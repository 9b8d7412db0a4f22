// What the editor's commands see of the main window: the drawing area's canvas, the number
// fields and the number format they use, the grid switch, the keyboard focus and the drawing
// area's pointer shape. The
// window implements it with widgets; tests implement it with plain objects.
#pragma once

#include <string>

#include "editor/canvas.h"
#include "editor/editorstate.h"
#include "numbers/numberformat.h"

namespace filtrac {

enum class Field { EditX, EditY, EditPointer, EditSpeed };

class EditorView {
 public:
  virtual ~EditorView() = default;

  // The drawing area; its size is the area's size in pixels.
  virtual Canvas& PaintBox() = 0;
  // Asks for the drawing area to show its canvas again. The window paints once the running
  // command has returned, so it shows all that the command drew, up to an error included.
  virtual void RepaintPaintBox() = 0;

  virtual std::string FieldText(Field field) const = 0;
  virtual void SetFieldText(Field field, const std::string& text) = 0;
  // How the fields write and read numbers.
  virtual const NumberFormat& Format() const = 0;

  // The "Grille" menu item's checked state.
  virtual bool GridChecked() const = 0;

  // Gives the keyboard focus to the point-number field.
  virtual void FocusPointField() = 0;

  // Gives the drawing area the pointer shape of `mode`, in place of the previous one.
  virtual void LoadPointerShape(Mode mode) = 0;
};

}  // namespace filtrac
