/*
 * Shows read-only text and marks one of its lines. A move number given to ShowMove or a line
 * number given to SetCurrentLine ends up in current_, from which Highlight rebuilds the mark. A
 * palette change rebuilds it too, because its colour is worked out from the palette.
 */
#include "aile/gcodepanel.h"

#include <QFontDatabase>
#include <QTextBlock>

#include "aile/colours.h"

namespace filtrac::aile {

GcodePanel::GcodePanel(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("gcode");
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setToolTip("Le G-code de la découpe, tel qu'il est exporté ; la ligne en cours est surlignée");
}

void GcodePanel::SetProgram(const QString& text, std::vector<int> move_lines) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  move_lines_ = std::move(move_lines);
  current_ = -1;
  // Setting the same text again would throw away the reader's scroll position and selection.
  if (text != toPlainText()) setPlainText(text);
  Highlight();
}

void GcodePanel::SetNoProgram(const QString& why) {
  SetProgram(why, {});
  // Must follow SetProgram, which turns wrapping off.
  setLineWrapMode(QPlainTextEdit::WidgetWidth);  // a sentence, read whole however narrow
}

void GcodePanel::ShowMove(int move) {
  // Moves count from 1 and the list from 0, so move 3 takes move_lines_[2]; a number outside the
  // list clears the mark.
  const bool known = move >= 1 && move <= int(move_lines_.size());
  SetCurrentLine(known ? move_lines_[move - 1] : -1);
}

void GcodePanel::SetCurrentLine(int line) {
  if (line >= document()->blockCount()) line = -1;
  // Reporting the same line again must not scroll the view back to it.
  if (line == current_) return;
  current_ = line;
  Highlight();
}

void GcodePanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) Highlight();
  QPlainTextEdit::changeEvent(event);
}

void GcodePanel::Highlight() {
  QList<QTextEdit::ExtraSelection> selections;
  if (current_ >= 0) {
    QTextEdit::ExtraSelection line;
    line.cursor = QTextCursor(document()->findBlockByNumber(current_));
    line.format.setBackground(CurrentLineColour(palette()));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    selections << line;
    // In view, with the cursor there, so that a user's scroll is only taken back by the next
    // line.
    QTextCursor at = line.cursor;
    at.clearSelection();
    setTextCursor(at);
    centerCursor();
  }
  setExtraSelections(selections);
}

}  // namespace filtrac::aile
