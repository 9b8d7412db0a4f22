// The help window ("Commandes et touches"): a fixed notice on the commands and keys, and an Ok
// button that hides the window.
#pragma once

#include "shell/secondarywindow.h"

namespace filtrac {

class TForm3 : public SecondaryWindow {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);

 protected:
  void BuildContents() override;
};

}  // namespace filtrac
