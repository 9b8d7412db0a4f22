#include "shell/mainwindow.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "editor/commands.h"
#include "editor/redrawview.h"
#include "numbers/errors.h"
#include "output/cutdata.h"
#include "output/cutfile.h"
#include "shell/cursorfile.h"
#include "shell/cutwindow.h"
#include "shell/errorbox.h"
#include "shell/paintbox.h"

namespace filtrac {

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(x, 0, 75, 25);
  // The mode's pointer shape belongs to the drawing area, not to the controls on it.
  button->setCursor(Qt::ArrowCursor);
  return button;
}

QLineEdit* MakeField(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* field = new QLineEdit(text, parent);
  field->setObjectName(name);
  field->setGeometry(geometry);
  return field;
}

// A label made of a field: frameless, read-only, in the window's colour.
QLineEdit* MakeCaption(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  QLineEdit* field = MakeField(parent, name, text, geometry);
  field->setFrame(false);
  field->setReadOnly(true);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  field->setPalette(palette);
  return field;
}

// The key as the commands know it.
Key CommandKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Key::Return;
    case Qt::Key_PageUp:
      return Key::PageUp;
    case Qt::Key_PageDown:
      return Key::PageDown;
    case Qt::Key_End:
      return Key::End;
    case Qt::Key_Home:
      return Key::Home;
    case Qt::Key_Left:
      return Key::Left;
    case Qt::Key_Up:
      return Key::Up;
    case Qt::Key_Right:
      return Key::Right;
    case Qt::Key_Down:
      return Key::Down;
    default:
      return Key::Other;
  }
}

// The name box starts with the previous confirmed export's full path, folder included, in one
// string (empty the first time), and never with what a cancelled dialog left in it.
void PresetNameBox(QFileDialog& dialog, const QString& path) {
  if (!path.isEmpty()) dialog.selectFile(path);  // opens its folder too
  if (auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit")) nameBox->setText(path);
  // An emptied box selects the folder itself in the file list, and Save would then only open
  // that folder: nothing stays selected.
  if (path.isEmpty()) {
    for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
      if (view->selectionModel() != nullptr) view->selectionModel()->clearSelection();
    }
  }
}

}  // namespace

TForm1::TForm1(const NumberFormat& format, QWidget* parent) : QMainWindow(parent), format_(format) {
  setObjectName("Form1");
  setWindowTitle("Filtrac Version Beta 0.1");
  CreateControls();
  CreateMenu();
  move(250, 153);
  resize(kAreaWidth, kAreaHeight + menuBar()->sizeHint().height());
  paintBox_->resize(kAreaWidth, kAreaHeight);

  shapeFolder_ = QCoreApplication::applicationDirPath();
  // Init: the start values and the add mode's pointer shape; nothing is drawn yet.
  state_.Init(kAreaWidth, kAreaHeight);
  ButtonAddClick();
}

void TForm1::CreateControls() {
  paintBox_ = new PaintBoxWidget(this);
  setCentralWidget(paintBox_);
  QWidget* area = paintBox_;

  ButtonMove = MakeButton(area, "ButtonMove", "Déplacer Vue", 0);
  ButtonAdd = MakeButton(area, "ButtonAdd", "ajouter point", 80);
  ButtonModify = MakeButton(area, "ButtonModify", "Modifier", 160);
  Button1 = MakeButton(area, "Button1", "Rafraichir", 240);
  Edit2 = MakeCaption(area, "Edit2", "Point n°", {576, 8, 41, 19});
  EditPointer = MakeField(area, "EditPointer", "1", {624, 8, 73, 21});
  EditPointer->setReadOnly(true);
  Edit1 = MakeCaption(area, "Edit1", "X:", {600, 32, 17, 19});
  EditX = MakeField(area, "EditX", "0", {624, 32, 73, 21});
  Edit3 = MakeCaption(area, "Edit3", "Y:", {600, 56, 17, 19});
  EditY = MakeField(area, "EditY", "0", {624, 56, 73, 21});
  Edit4 = MakeCaption(area, "Edit4", "Vitesse en mm/s:", {536, 80, 89, 19});
  EditSpeed = MakeField(area, "EditSpeed", "2", {624, 80, 73, 21});

  const QWidget* order[] = {EditX,        EditY,   EditPointer, EditSpeed, ButtonMove, ButtonAdd,
                            ButtonModify, Button1, Edit1,       Edit2,     Edit3,      Edit4};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
  }

  connect(ButtonAdd, &QPushButton::clicked, this, Handler(&TForm1::ButtonAddClick));
  connect(ButtonModify, &QPushButton::clicked, this, Handler(&TForm1::ButtonModifyClick));
  connect(ButtonMove, &QPushButton::clicked, this, Handler(&TForm1::ButtonMoveClick));
  connect(Button1, &QPushButton::clicked, this, Handler(&TForm1::Button1Click));
  EditPointer->installEventFilter(this);
  EditX->installEventFilter(this);
  EditY->installEventFilter(this);

  connect(paintBox_, &PaintBoxWidget::mouseDown, this, [this](MouseButton button, int x, int y) {
    HandleErrors([&] { PaintBoxMouseDown(state_, *this, button, x, y); });
  });
  connect(paintBox_, &PaintBoxWidget::mouseMove, this,
          [this](int x, int y) { HandleErrors([&] { PaintBoxMouseMove(state_, *this, x, y); }); });
  connect(paintBox_, &PaintBoxWidget::mouseUp, this, [this] { PaintBoxMouseUp(state_); });
  connect(paintBox_, &PaintBoxWidget::resized, this, Handler(&TForm1::PaintBoxResized));
}

void TForm1::CreateMenu() {
  QMenu* MenuFichier = menuBar()->addMenu("Fichier");
  MenuFichier->setObjectName("MenuFichier");
  Ouvrir1 = MenuFichier->addAction("Ouvrir projet");
  Ouvrir1->setObjectName("Ouvrir1");
  Ouvrir1->setCheckable(true);
  (new QActionGroup(this))->addAction(Ouvrir1);  // drawn as a radio item
  Ouvrir1->setEnabled(false);
  Enregistrerprojet1 = MenuFichier->addAction("Enregistrer projet");
  Enregistrerprojet1->setObjectName("Enregistrerprojet1");
  Enregistrerprojet1->setEnabled(false);
  Export = MenuFichier->addAction("Exporter fichier cut");
  Export->setObjectName("Export");
  Quiter1 = MenuFichier->addAction("Quiter");
  Quiter1->setObjectName("Quiter1");

  QMenu* MenuAffichage = menuBar()->addMenu("Affichage");
  MenuAffichage->setObjectName("MenuAffichage");
  Grille1 = MenuAffichage->addAction("Grille");
  Grille1->setObjectName("Grille1");
  Grille1->setCheckable(true);
  Grille1->setChecked(true);
  Donnescut1 = MenuAffichage->addAction("Données cut");
  Donnescut1->setObjectName("Donnescut1");

  QMenu* MenuAide = menuBar()->addMenu("Aide");
  MenuAide->setObjectName("MenuAide");
  Commandesettouches1 = MenuAide->addAction("Commandes et touches");
  Commandesettouches1->setObjectName("Commandesettouches1");
  MenuAbout = menuBar()->addAction("A propos");
  MenuAbout->setObjectName("MenuAbout");

  connect(Export, &QAction::triggered, this, Handler(&TForm1::ExportClick));
  connect(Quiter1, &QAction::triggered, this, Handler(&TForm1::Quiter1Click));
  connect(Grille1, &QAction::triggered, this, Handler(&TForm1::Grille1Click));
  connect(Donnescut1, &QAction::triggered, this, Handler(&TForm1::Donnescut1Click));
  connect(Commandesettouches1, &QAction::triggered, this, &TForm1::helpRequested);
  connect(MenuAbout, &QAction::triggered, this, &TForm1::aboutRequested);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Tab and Backtab move the focus; the window takes them before the field.
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    HandleErrors([&] {
      if (watched == EditPointer && !tab) KeyDown(state_, *this, CommandKey(key));
      if ((watched == EditX || watched == EditY) && !tab) {
        NumericValue(state_, *this, CommandKey(key));
      }
    });
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  event->accept();
  Quiter1Click();
}

void TForm1::ButtonAddClick() {
  filtrac::ButtonAddClick(state_, *this);
}
void TForm1::ButtonModifyClick() {
  filtrac::ButtonModifyClick(state_, *this);
}
void TForm1::ButtonMoveClick() {
  filtrac::ButtonMoveClick(state_, *this);
}
void TForm1::Button1Click() {
  RedrawView(state_, *this);
}
// The checkable item has already toggled itself.
void TForm1::Grille1Click() {
  RedrawView(state_, *this);
}
void TForm1::Quiter1Click() {
  QCoreApplication::quit();
}

void TForm1::PaintBoxResized() {
  // A picture on screen is redrawn at the new size; a blank area only gets the origins, so
  // the pointer conversions agree with the size either way.
  if (state_.Drawn) {
    RedrawView(state_, *this);
  } else {
    state_.ComputeOrigins(paintBox_->width(), paintBox_->height());
  }
}

std::vector<std::string> TForm1::GenerateCutData() {
  state_.Speed = ParseSpeed(format_, EditSpeed->text().toStdString());
  std::vector<std::string> lines;
  try {
    filtrac::GenerateCutData(state_.path, state_.Speed, format_, lines);
  } catch (const Error&) {
    // The list is refilled line by line: a fault leaves the lines before the failing point,
    // and the working file is not written.
    if (FormCut != nullptr) FormCut->SetLines(lines);
    throw;
  }
  if (FormCut != nullptr) FormCut->SetLines(lines);
  if (!workingFile_.empty()) {
    if (const auto problem = CopyToWorkingFile(workingFile_, lines)) {
      ShowErrorBox(QString::fromStdString(*problem));
    }
  }
  return lines;
}

void TForm1::Donnescut1Click() {
  GenerateCutData();
  if (FormCut != nullptr) FormCut->ShowWindow();
}

void TForm1::ExportClick() {
  // What the cut-data window shows now; the modal dialog keeps anyone from editing it.
  const std::vector<std::string> lines = GenerateCutData();
  QFileDialog* SaveDialog1 = SaveDialog();
  PresetNameBox(*SaveDialog1, exportPath_);
  if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) return;
  exportPath_ = SaveDialog1->selectedFiles().first();
  WriteCutFile(QFile::encodeName(exportPath_).toStdString(), lines);
}

// Made at the first export: building a file dialog is a good part of the start-up time.
QFileDialog* TForm1::SaveDialog() {
  if (SaveDialog1 == nullptr) {
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName("SaveDialog1");
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
  }
  return SaveDialog1;
}

Canvas& TForm1::PaintBox() {
  return paintBox_->canvas();
}

void TForm1::RepaintPaintBox() {
  paintBox_->update();
}

QLineEdit* TForm1::FieldEdit(Field field) const {
  switch (field) {
    case Field::EditX:
      return EditX;
    case Field::EditY:
      return EditY;
    case Field::EditPointer:
      return EditPointer;
    case Field::EditSpeed:
      break;
  }
  return EditSpeed;
}

std::string TForm1::FieldText(Field field) const {
  return FieldEdit(field)->text().toStdString();
}

void TForm1::SetFieldText(Field field, const std::string& text) {
  FieldEdit(field)->setText(QString::fromStdString(text));
}

bool TForm1::GridChecked() const {
  return Grille1->isChecked();
}

void TForm1::FocusPointField() {
  activateWindow();
  EditPointer->setFocus();
}

void TForm1::LoadPointerShape(Mode mode) {
  paintBox_->setCursor(ModeCursor(mode, shapeFolder_));
}

void TForm1::setShapeFolder(const QString& programDir) {
  shapeFolder_ = programDir;
  LoadPointerShape(state_.Mode);
}

}  // namespace filtrac
