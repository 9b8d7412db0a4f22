// Helpers for the widget tests: the main window with its cut-data window, real mouse and key
// events, the drawing area's picture, and modal dialogs answered as a user would.
#pragma once

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>

#include <QTemporaryDir>

#include "shell/paintbox.h"
#include "shell/program.h"
#include "tests/menuclick.h"
#include "tests/qtprint.h"

namespace filtrac::testing {

// What an error box showed.
struct ErrorBoxSeen {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowModality modality = Qt::NonModal;
};

// Answers every modal dialog that opens while it lives: error boxes are recorded and closed
// with OK (after `onErrorBox`, while the box is still open), file dialogs are handed to
// `onFileDialog`.
class DialogAnswerer {
 public:
  DialogAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start();
  }

  std::function<void(QFileDialog&)> onFileDialog = [](QFileDialog& d) { d.reject(); };
  std::function<void()> onErrorBox = [] {};
  std::vector<ErrorBoxSeen> errors;
  int fileDialogs = 0;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      errors.push_back({box->windowTitle(), box->text(), box->icon(), box->windowModality()});
      onErrorBox();
      box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++fileDialogs;
      onFileDialog(*dialog);
    }
  }

  QTimer timer_;
};

// The whole program with its main window shown; its working file goes to a folder of the
// test's own, so no test touches the user's documents.
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest()
      : program(std::make_unique<Program>(format)),
        form1(&program->Form1),
        formCut(&program->FormCut) {
    form1->setWorkingFile(QFile::encodeName(workingFile()).toStdString());
    form1->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form1));
  }

  QString temporary(const QString& name) const { return folder.filePath(name); }
  QString workingFile() const { return temporary("prog/test.cut"); }

  PaintBoxWidget* area() const { return form1->paintBox(); }
  template <typename W>
  W* control(const char* name) const {
    W* w = form1->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
  QAction* action(const char* name) const { return control<QAction>(name); }
  void click(const char* button) {
    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
  }
  QImage picture() const { return area()->image().copy(); }
  QRgb pixel(int x, int y) const { return picture().pixel(x, y) & 0xFFFFFF; }

  void press(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mousePress(area(), b, {}, QPoint(x, y));
  }
  void release(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseRelease(area(), b, {}, QPoint(x, y));
  }
  // A move event with the buttons held, sent to the widget under the pointer like a real one.
  void move(int x, int y, Qt::MouseButtons held, QWidget* target = nullptr) {
    QWidget* w = target ? target : area();
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  void key(Qt::Key k, const char* target = "EditPointer") { QTest::keyClick(field(target), k); }

  // Chooses a menu item with the mouse: its menu's title on the bar, then the item (or the
  // command on the bar itself).
  void choose(const char* name) { ChooseFromMenuBar(form1->menuBar(), action(name), name); }

  NumberFormat format;  // '.', the program's for the whole test
  QTemporaryDir folder;
  std::unique_ptr<Program> program;
  TForm1* form1;
  TFormCut* formCut;
};

}  // namespace filtrac::testing
