// The help window ("Commandes et touches"): a fixed notice on the commands and keys, and an Ok
// button that hides the window.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace filtrac {

class TForm3 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

  // Shows the window unless it is already shown, and activates it.
  void ShowWindow();

  QPlainTextEdit* memo() { return Memo1; }
  QPushButton* okButton() { return Button1; }

 private:
  void Button1Click();

  QPlainTextEdit* Memo1;
  QPushButton* Button1;
};

}  // namespace filtrac
