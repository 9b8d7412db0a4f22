// Writes the user manual, the README's part for users, as one HTML page:
//     filtrac-make-manual README.md END_HEADING OUTPUT.html
// The page holds the README up to the line END_HEADING ("## For developers"), which it must
// not name, since it does not hold that part; image links keep only their file names, since
// the pictures are installed beside the page. It is set in the desktop's sans-serif face
// (a font list ending in the generic family, so that a browser never falls back to a serif
// face), its pictures and code lines fit the browser's width: no sideways scrolling.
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
  const QString cut = QString::fromUtf8(argv[2]).remove(QRegularExpression("^#+ *"));
  if (text.contains(cut)) {
    std::fprintf(stderr, "filtrac-make-manual: the manual names \"%s\", which it does not hold\n",
                 cut.toUtf8().constData());
    return 1;
  }
  text.replace(QRegularExpression(R"((!\[[^\]]*\]\()(?:[^)/]*/)+([^)/]+\)))"), "\\1\\2");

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
  const QByteArray html = page_text.toUtf8();
  if (!page.open(QIODevice::WriteOnly) || page.write(html) != html.size() || !page.flush()) {
    std::fprintf(stderr, "filtrac-make-manual: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
