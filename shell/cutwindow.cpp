#include "shell/cutwindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include "shell/secondarywindow.h"

namespace filtrac {

TFormCut::TFormCut(QWidget* parent)
    : QWidget(parent), Memo1(new QPlainTextEdit(this)), Button1(new QPushButton(this)) {
  setObjectName("FormCut");
  SetUpSecondaryWindow(this, QString::fromUtf8("Donées Cut"), QRect(200, 108, 435, 300));

  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(0, 0, 425, 225);
  Memo1->setPlainText("Memo1");

  SetUpOkButton(Button1, "Button1", QRect(176, 240, 75, 25));
  connect(Button1, &QPushButton::clicked, this, &TFormCut::Button1Click);
}

void TFormCut::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  text.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) text.append(QString::fromStdString(line));
  Memo1->setPlainText(text.join(u'\n'));
}

std::vector<std::string> TFormCut::Lines() const {
  std::vector<std::string> lines;
  const QTextDocument* document = Memo1->document();
  if (document->isEmpty()) return lines;
  // Block by block rather than toPlainText(), which would turn no-break spaces into spaces.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    lines.push_back(block.text().toStdString());
  return lines;
}

void TFormCut::ShowWindow() {
  ShowSecondaryWindow(this);
}

void TFormCut::Button1Click() {
  hide();
}

}  // namespace filtrac
