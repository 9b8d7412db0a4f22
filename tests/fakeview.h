// A window stand-in for the core tests: a canvas that records what is drawn, fields as
// strings, and counters for the focus and the pointer shape.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "editor/canvas.h"
#include "editor/editorview.h"
#include "numbers/numberformat.h"

namespace filtrac::testing {

// Lets the editor core run without a window. Code under test draws through the view's PaintBox,
// and RecordingCanvas appends the calls to one list in drawing order, which a test can compare
// with the strokes it expects. FakeView also keeps field texts and counts requests, while
// CanvasOnlyView passes on a caller's canvas and drops the rest.
struct Stroke {
  enum Kind { Fill, Move, Line, Ellipse, Pen } kind;
  int a = 0, b = 0, c = 0, d = 0;  // coordinates, or the colour for Pen
  // Members a call does not set stay 0, so a move to (3, 4) equals {Stroke::Move, 3, 4}.
  bool operator==(const Stroke&) const = default;
};

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas(int w, int h) : w_(w), h_(h) {}
  int Width() const override { return w_; }
  int Height() const override { return h_; }
  void FillRect(int l, int t, int r, int b) override {
    strokes.push_back({Stroke::Fill, l, t, r, b});
  }
  void MoveTo(int x, int y) override { strokes.push_back({Stroke::Move, x, y}); }
  void LineTo(int x, int y) override { strokes.push_back({Stroke::Line, x, y}); }
  void Ellipse(int l, int t, int r, int b) override {
    strokes.push_back({Stroke::Ellipse, l, t, r, b});
  }
  void SetPenColor(Color c) override { strokes.push_back({Stroke::Pen, static_cast<int>(c)}); }
  // Brush changes leave no stroke, so expected lists must not contain them.
  void SetBrushColor(Color) override {}

  std::vector<Stroke> strokes;

 private:
  int w_, h_;
};

class FakeView : public EditorView {
 public:
  FakeView(int w = 713, int h = 502) : canvas(w, h) {}
  Canvas& PaintBox() override { return canvas; }
  // Only counts the request; nothing is drawn, so a test that wants strokes has to call the
  // drawing code itself.
  void RepaintPaintBox() override { ++repaint_count; }
  std::string FieldText(Field f) const override {
    auto it = fields.find(f);
    // A field without an entry reads as empty text, and the lookup adds nothing to the map.
    return it == fields.end() ? "" : it->second;
  }
  void SetFieldText(Field f, const std::string& text) override { fields[f] = text; }
  const NumberFormat& Format() const override { return format; }
  bool GridChecked() const override { return grid; }
  void FocusPointField() override { ++focus_count; }
  void LoadPointerShape(Mode mode) override { shapes.push_back(mode); }

  RecordingCanvas canvas;
  NumberFormat format;
  std::map<Field, std::string> fields{
      {Field::EditX, "0"}, {Field::EditY, "0"}, {Field::EditPointer, "1"}, {Field::EditSpeed, "2"}};
  bool grid = true;
  int focus_count = 0;
  int repaint_count = 0;
  // One entry per load, in call order, so repeated loads of the same mode show up too.
  std::vector<Mode> shapes;
};

// A view that is only its canvas: fields, focus and pointer shapes go nowhere.
class CanvasOnlyView : public EditorView {
 public:
  // Keeps a reference, not a copy: the canvas must outlive this view.
  explicit CanvasOnlyView(Canvas& c) : canvas_(c) {}
  Canvas& PaintBox() override { return canvas_; }
  void RepaintPaintBox() override {}
  std::string FieldText(Field) const override { return ""; }
  void SetFieldText(Field, const std::string&) override {}
  const NumberFormat& Format() const override { return format_; }
  bool GridChecked() const override { return true; }
  void FocusPointField() override {}
  void LoadPointerShape(Mode) override {}

 private:
  Canvas& canvas_;
  NumberFormat format_;
};

}  // namespace filtrac::testing
