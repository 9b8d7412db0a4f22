// Writes the user manual, the README's part for users, as one HTML page:
//     filtrac-make-manual README.md END_HEADING OUTPUT.html
// The page holds the README up to the line END_HEADING ("## For developers"); image links
// keep only their file names, since the pictures are installed beside the page.
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: filtrac-make-manual README.md END_HEADING OUTPUT.html\n");
    return 2;
  }
  // The text layout needs a GUI application, but no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int appArgc = 1;
  QGuiApplication app(appArgc, argv);

  QFile readme(QString::fromLocal8Bit(argv[1]));
  if (!readme.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "filtrac-make-manual: cannot read %s\n", argv[1]);
    return 1;
  }
  QString text = QString::fromUtf8(readme.readAll());
  const qsizetype end = text.indexOf("\n" + QString::fromUtf8(argv[2]) + "\n");
  if (end < 0) {
    std::fprintf(stderr, "filtrac-make-manual: no line \"%s\" in %s\n", argv[2], argv[1]);
    return 1;
  }
  text.truncate(end + 1);
  text.replace(QRegularExpression(R"((!\[[^\]]*\]\()(?:[^)/]*/)+([^)/]+\)))"), "\\1\\2");

  QTextDocument document;
  document.setMarkdown(text);
  document.setMetaInformation(QTextDocument::DocumentTitle, "Filtrac");
  QFile page(QString::fromLocal8Bit(argv[3]));
  const QByteArray html = document.toHtml().toUtf8();
  if (!page.open(QIODevice::WriteOnly) || page.write(html) != html.size() || !page.flush()) {
    std::fprintf(stderr, "filtrac-make-manual: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
