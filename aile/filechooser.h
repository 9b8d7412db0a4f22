// Where the window asks for file names: the file dialogs, behind a seam that tests replace.
#pragma once

#include <QString>

class QWidget;

namespace filtrac::aile {

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // A file to read; "" when the user cancels.
  virtual QString OpenFile(QWidget* parent, const QString& title, const QString& start,
                           const QString& filter);
  // A file to write, `suffix` added when the name has none; "" when the user cancels.
  virtual QString SaveFile(QWidget* parent, const QString& title, const QString& start,
                           const QString& filter, const QString& suffix);
};

}  // namespace filtrac::aile
