// The about window: the program's icon, a notice on who wrote it, and an Ok button that hides
// the window.
#pragma once

#include "shell/secondarywindow.h"

class QLabel;

namespace filtrac {

class TForm2 : public SecondaryWindow {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QLabel* iconLabel() const;

 protected:
  void BuildContents() override;
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* ProgramIcon = nullptr;
};

}  // namespace filtrac
