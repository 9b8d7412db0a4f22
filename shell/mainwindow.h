// The main window: the drawing area, the mode buttons, the number fields and the menu. It
// owns the editor state for the whole run and turns widget events into editor commands.
#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/editorstate.h"
#include "editor/editorview.h"
#include "numbers/numberformat.h"
#include "shell/errorbox.h"

class QAction;
class QFileDialog;
class QLineEdit;
class QMenu;
class QPushButton;

namespace filtrac {

class PaintBoxWidget;
class TFormCut;

class TForm1 : public QMainWindow, private EditorView {
  Q_OBJECT

 public:
  // The size of the drawing area at start-up.
  static constexpr int kAreaWidth = 713;
  static constexpr int kAreaHeight = 502;

  // Numbers are shown and read in `format`, which must outlive the window (the application's).
  explicit TForm1(const NumberFormat& format, QWidget* parent = nullptr);

  // The cut-data window, created after the main window, which shows each generation.
  void setFormCut(TFormCut* formCut) { FormCut = formCut; }

  const EditorState& state() const { return state_; }
  // Replaces the path, as opening a project would; the picture changes at the next redraw.
  void setPath(Path path) { state_.path = std::move(path); }
  PaintBoxWidget* paintBox() const { return paintBox_; }
  // The working file that each cut-data generation rewrites.
  void setWorkingFile(const std::filesystem::path& path) { workingFile_ = path; }
  // The folder below which the pointer-shape files are looked up (see FindCursorFile), the
  // program's own at start; the current mode's shape is loaded again from there.
  void setShapeFolder(const QString& programDir);

 signals:
  void aboutRequested();
  void helpRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  // A handler as the toolkit calls it: its errors go to the error box.
  auto Handler(void (TForm1::*handler)()) {
    return [this, handler] { HandleErrors([&] { (this->*handler)(); }); };
  }

  // Handlers.
  void ButtonAddClick();
  void ButtonModifyClick();
  void ButtonMoveClick();
  void Button1Click();
  void Grille1Click();
  void Donnescut1Click();
  void ExportClick();
  void Quiter1Click();
  void PaintBoxResized();
  // Reads the speed field, fills the cut-data window and the working file; returns the lines.
  std::vector<std::string> GenerateCutData();
  QFileDialog* SaveDialog();

  // EditorView.
  Canvas& PaintBox() override;
  void RepaintPaintBox() override;
  std::string FieldText(Field field) const override;
  void SetFieldText(Field field, const std::string& text) override;
  const NumberFormat& Format() const override { return format_; }
  bool GridChecked() const override;
  void FocusPointField() override;
  void LoadPointerShape(Mode mode) override;
  QLineEdit* FieldEdit(Field field) const;

  const NumberFormat& format_;
  EditorState state_;
  TFormCut* FormCut = nullptr;
  std::filesystem::path workingFile_;
  QString shapeFolder_;
  QString exportPath_;  // the previous export's full path

  PaintBoxWidget* paintBox_;  // the drawing area "PaintBox"
  QPushButton *ButtonMove, *ButtonAdd, *ButtonModify, *Button1;
  QLineEdit *Edit2, *EditPointer, *Edit1, *EditX, *Edit3, *EditY, *Edit4, *EditSpeed;
  QAction *Ouvrir1, *Enregistrerprojet1, *Export, *Quiter1, *Grille1, *Donnescut1,
      *Commandesettouches1, *MenuAbout;
  QFileDialog* SaveDialog1 = nullptr;  // made by SaveDialog() at the first export
};

}  // namespace filtrac
