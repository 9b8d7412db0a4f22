// The cut-data window: the generated ".cut" lines in an editable text area, and an Ok button
// that hides the window. Its text area holds the line list until the next generation.
#pragma once

#include <string>
#include <vector>

#include "shell/secondarywindow.h"

namespace filtrac {

class TFormCut : public SecondaryWindow {
  Q_OBJECT

 public:
  explicit TFormCut(QWidget* parent = nullptr);

  // Replaces the text with the lines (UTF-8), one a paragraph.
  void SetLines(const std::vector<std::string>& lines);
  // The text area's lines as they stand, edits included, in UTF-8; an empty text area has none.
  // Lines are paragraphs: the on-screen wrapping does not split them.
  std::vector<std::string> Lines() const;

 protected:
  void BuildContents() override;
};

}  // namespace filtrac
