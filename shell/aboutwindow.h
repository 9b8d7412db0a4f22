// The about window: the program's icon, a notice on who wrote it, and an Ok button that hides
// the window.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace filtrac {

class TForm2 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Shows the window unless it is already shown, and activates it.
  void ShowWindow();

  QLabel* iconLabel() { return ProgramIcon; }
  QPlainTextEdit* memo() { return Memo1; }
  QPushButton* okButton() { return BitBtn1; }

 private:
  void BitBtn1Click();

  QLabel* ProgramIcon;
  QPlainTextEdit* Memo1;
  QPushButton* BitBtn1;
};

}  // namespace filtrac
