// Helpers for the widget tests: the main window with its cut-data window, real mouse and key
// events, the drawing area's picture, and modal dialogs answered as a user would.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "output/cutwindow.h"
#include "shell/mainwindow.h"
#include "shell/paintbox.h"

namespace filtrac::testing {

// What an error box showed.
struct ErrorBoxSeen {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowModality modality = Qt::NonModal;
};

// Answers every modal dialog that opens while it lives: error boxes are recorded and closed
// with OK, file dialogs are handed to `onFileDialog`.
class DialogAnswerer {
 public:
  DialogAnswerer() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start();
  }

  std::function<void(QFileDialog&)> onFileDialog = [](QFileDialog& d) { d.reject(); };
  std::vector<ErrorBoxSeen> errors;
  int fileDialogs = 0;

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      errors.push_back({box->windowTitle(), box->text(), box->icon(), box->windowModality()});
      box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      ++fileDialogs;
      onFileDialog(*dialog);
    }
  }

  QTimer timer_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    form1 = std::make_unique<TForm1>();
    formCut = std::make_unique<TFormCut>();
    form1->setFormCut(formCut.get());
    form1->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
  }

  PaintBoxWidget* area() const { return form1->paintBox(); }
  template <typename W>
  W* control(const char* name) const {
    W* w = form1->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
  QAction* action(const char* name) const { return control<QAction>(name); }
  void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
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
    QMouseEvent event(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)),
                      Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  void key(Qt::Key k, const char* target = "EditPointer") { QTest::keyClick(field(target), k); }

  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TFormCut> formCut;
};

}  // namespace filtrac::testing
