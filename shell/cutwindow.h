// The cut-data window: the generated ".cut" lines in an editable text area, and an Ok button
// that hides the window. Its text area holds the line list until the next generation.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace filtrac {

class TFormCut : public QWidget {
  Q_OBJECT

 public:
  explicit TFormCut(QWidget* parent = nullptr);

  // Replaces the text with the lines (UTF-8), one a paragraph.
  void SetLines(const std::vector<std::string>& lines);
  // The text area's lines as they stand, edits included, in UTF-8; an empty text area has none.
  // Lines are paragraphs: the on-screen wrapping does not split them.
  std::vector<std::string> Lines() const;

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
