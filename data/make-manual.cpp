// Writes a user manual as one HTML page, in the language LANG ("fr", "en"):
//     filtrac-make-manual TEXT.md END_HEADING OUTPUT.html LANG
// The page holds the text up to the line END_HEADING ("## For developers", the README's part
// for users), which it must not name, since it does not hold that part, or all of it when
// END_HEADING is "" (the French manual, doc/manuel.md); image links keep only their file names,
// since the pictures are installed beside the page. It is set in the desktop's sans-serif face (a
// font list ending in the generic family, so that a browser never falls back to a serif face), its
// pictures and code lines fit the browser's width: no sideways scrolling.
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QTextDocument>
#include <cstdio>

namespace {

// In single quotes: they go into the elements' style="..." attributes.
const char* const kSans = "'DejaVu Sans', 'Liberation Sans', Arial, Helvetica, sans-serif";
const char* const kMono = "'DejaVu Sans Mono', 'Liberation Mono', monospace";
const char* const kLayout =
    "body { max-width: 60em; margin: 1em auto; padding: 0 1em; overflow-wrap: anywhere; }\n"
    "img { max-width: 100%; height: auto; }\n"
    "table { max-width: 100%; border-collapse: collapse; }\n"
    "td, th { padding: 2px 6px; }\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: filtrac-make-manual TEXT.md END_HEADING OUTPUT.html LANG\n");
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
  if (*argv[2] != '\0') {
    const qsizetype end = text.indexOf("\n" + QString::fromUtf8(argv[2]) + "\n");
    if (end < 0) {
      std::fprintf(stderr, "filtrac-make-manual: no line \"%s\" in %s\n", argv[2], argv[1]);
      return 1;
    }
    text.truncate(end + 1);
    const QString cut = QString::fromUtf8(argv[2]).remove(QRegularExpression("^#+ *"));
    if (text.contains(cut)) {
      std::fprintf(stderr, "filtrac-make-manual: the manual names \"%s\", which it does not hold\n",
                   cut.toUtf8().constData());
      return 1;
    }
  }
  text.replace(QRegularExpression(R"((!\[[^\]]*\]\()(?:[^)/]*/)+([^)/]+\)))"), "\\1\\2");

  // French puts a space before ; : ! ? and inside « »: a line never breaks there.
  if (QString::fromUtf8(argv[4]) == "fr") {
    for (const char* mark : {";", ":", "!", "?", "»"})
      text.replace(" " + QString::fromUtf8(mark), QChar(0x00A0) + QString::fromUtf8(mark));
    text.replace(QString::fromUtf8("« "), QString::fromUtf8("«") + QChar(0x00A0));
  }
  QTextDocument document;
  document.setMarkdown(text);
  document.setMetaInformation(QTextDocument::DocumentTitle, "Filtrac");
  QFile page(QString::fromLocal8Bit(argv[3]));
  QString page_text = document.toHtml();
  // The document's own font names are quoted, which a browser reads as one family's name.
  page_text.replace(QRegularExpression("font-family:'[^']*'; font-size:[^;]*;"),
                    "font-family:" + QString(kSans) + "; font-size:11pt;");
  page_text.replace("font-family:'monospace';", "font-family:" + QString(kMono) + ";");
  page_text.replace("</style>", kLayout + QString("</style>"));
  page_text.replace("<html>", "<html lang=\"" + QString::fromUtf8(argv[4]) + "\">");
  const QByteArray html = page_text.toUtf8();
  if (!page.open(QIODevice::WriteOnly) || page.write(html) != html.size() || !page.flush()) {
    std::fprintf(stderr, "filtrac-make-manual: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
