/*
 * Carries cut lines between UTF-8 strings and the window's text area. No separate list is kept, so
 * reading back takes the text as it stands.
 */
#include "shell/cutwindow.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace filtrac {

TFormCut::TFormCut(QWidget* parent)
    : SecondaryWindow({"FormCut", QString::fromUtf8("Donées Cut"), QRect(200, 108, 435, 300),
                       QRect(0, 0, 425, 225), "Button1", QRect(176, 240, 75, 25)},
                      parent) {}

void TFormCut::BuildContents() {
  memo()->setPlainText("Memo1");
}

void TFormCut::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) text.append(QString::fromStdString(line));
  // The break goes between lines only, so the last line is not followed by an empty paragraph.
  memo()->setPlainText(text.join(u'\n'));
}

std::vector<std::string> TFormCut::Lines() const {
  std::vector<std::string> lines;
  const QTextDocument* document = memo()->document();
  // An empty document still has one block, which would otherwise be returned as one empty line.
  if (document->isEmpty()) return lines;
  // Block by block rather than toPlainText(), which would turn no-break spaces into spaces.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    lines.push_back(block.text().toStdString());
  return lines;
}

}  // namespace filtrac
