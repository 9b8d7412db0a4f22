// The G-code of the job beside the picture: the program's text as an export writes it, and
// its current line highlighted and kept in view, the simulation's move or, during a cut, the
// line the machine runs.
#pragma once

#include <QPlainTextEdit>
#include <vector>

namespace filtrac::aile {

class GcodePanel : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit GcodePanel(QWidget* parent = nullptr);

  // The program, with the line (from 0) that runs each move of the job.
  void SetProgram(const QString& text, std::vector<int> move_lines);
  // No program: the reason, in place of the text.
  void SetNoProgram(const QString& why);
  // The line of the job's move `move` (from 1; 0, home before the first, is none).
  void ShowMove(int move);

  int currentLine() const { return current_; }  // from 0, -1 for none

 public slots:
  // The line (from 0) that runs now, highlighted and scrolled into view; -1 for none.
  void SetCurrentLine(int line);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Highlight();

  std::vector<int> move_lines_;
  int current_ = -1;
};

}  // namespace filtrac::aile
