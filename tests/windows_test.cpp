// The cut-data, help and about windows, driven through their real controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/aboutwindow.h"
#include "shell/appicon.h"
#include "shell/cutwindow.h"
#include "shell/helpwindow.h"

namespace filtrac {
namespace {

// One window under test and the controls every secondary window has.
struct Form {
  std::unique_ptr<QWidget> window;
  QPlainTextEdit* memo;
  QPushButton* ok;
  std::function<void()> showWindow;
};

template <typename T>
Form Make() {
  auto window = std::make_unique<T>();
  T* raw = window.get();
  return {std::move(window), raw->memo(), raw->okButton(), [raw] { raw->ShowWindow(); }};
}

struct Design {
  const char* name;
  Form (*make)();
  const char* caption;
  QPoint position;
  QSize client;  // designed frame less 8 x 27
  QRect memo;
  QRect ok;
  bool note;  // read-only, frameless, in the menu colour
};

const Design kDesigns[] = {
    {"cut",
     &Make<TFormCut>,
     "Donées Cut",
     {200, 108},
     {427, 273},
     {0, 0, 425, 225},
     {176, 240, 75, 25},
     false},
    {"help",
     &Make<TForm3>,
     "Form3",
     {200, 108},
     {344, 494},
     {24, 16, 289, 409},
     {104, 456, 75, 25},
     true},
    {"about",
     &Make<TForm2>,
     "About Filtrac",
     {314, 279},
     {427, 273},
     {80, 24, 241, 201},
     {160, 240, 75, 25},
     true},
};

bool WaitFor(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 2000);
}

QStringList MemoLines(const QPlainTextEdit* memo) {
  return memo->toPlainText().split(u'\n');
}

void ExpectLines(const QPlainTextEdit* memo, const std::vector<const char*>& expected) {
  const QStringList lines = MemoLines(memo);
  ASSERT_EQ(lines.size(), static_cast<qsizetype>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(lines[static_cast<qsizetype>(i)].toStdString(), expected[i]) << "line " << i + 1;
}

TEST(SecondaryWindows, DesignedLayout) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    Form form = design.make();
    QWidget* window = form.window.get();
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(design.caption));
    EXPECT_EQ(window->pos(), design.position);
    EXPECT_EQ(window->size(), design.client);
    EXPECT_EQ(form.memo->geometry(), design.memo);
    EXPECT_EQ(form.ok->geometry(), design.ok);
    EXPECT_EQ(form.ok->text(), "Ok");

    EXPECT_EQ(form.memo->isReadOnly(), design.note);
    EXPECT_EQ(form.memo->frameShape() == QFrame::NoFrame, design.note);
    const QPalette palette = form.memo->palette();
    EXPECT_EQ(palette.color(QPalette::Base) == palette.color(QPalette::Window), design.note);
  }
}

TEST(SecondaryWindows, OkButtonHides) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    Form form = design.make();
    form.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window.get()));
    QTest::mouseClick(form.ok, Qt::LeftButton);
    EXPECT_FALSE(form.window->isVisible());
  }
}

TEST(SecondaryWindows, ShownAgainWhereLeftWithItsText) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    Form form = design.make();
    QWidget* window = form.window.get();
    const QString text = form.memo->toPlainText();
    form.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->move(40, 30);
    window->resize(500, 400);
    ASSERT_TRUE(WaitFor([&] { return window->pos() == QPoint(40, 30); }));
    QTest::mouseClick(form.ok, Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());

    form.showWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    EXPECT_EQ(window->size(), QSize(500, 400));
    EXPECT_EQ(form.memo->toPlainText(), text);
  }
}

TEST(SecondaryWindows, CloseHidesAndKeepsTheWindow) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    Form form = design.make();
    QPointer<QWidget> window = form.window.get();
    form.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());

    form.showWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), design.position);
  }
}

TEST(SecondaryWindows, ShowingAShownWindowChangesNothing) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    Form form = design.make();
    QWidget* window = form.window.get();
    form.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->move(60, 50);
    ASSERT_TRUE(WaitFor([&] { return window->pos() == QPoint(60, 50); }));

    // Another window takes the focus; showing ours again must not take it back.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    form.showWindow();
    QTest::qWait(50);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(60, 50));
    EXPECT_EQ(QApplication::activeWindow(), &other);
  }
}

TEST(HelpWindow, TextLineByLine) {
  TForm3 help;
  ExpectLines(help.memo(), {
                               "L'aide est dipsonible sous fome de pages internet",
                               "dans le repertoir \"manuel\" du programme etcontient ",
                               "également la liste des améliorations a venir.",
                               "",
                               "Pour dessinner un nouveau point du tracé, il faut cliquer ",
                               "avec le bouton gauche de la souris sur la zone de dessin. Les ",
                               "unités sont en mm et la grille aussi.",
                               "",
                               "il est possible d'utiliser les touches suivantes:",
                               "",
                               "Flèches        :déplacer le point dans la direction voulue",
                               "PageUp       :diminuer la vitesse de deplacement",
                               "PageDn       :augmenter la vitesse de deplacement",
                               "Home           :Point suivant",
                               "End              :Point précedant",
                               "",
                               "Le point selectionné est entouré d'un rond vert et peut",
                               "etre déplacé avec le bouton gauche de la souris.",
                               "",
                               "La fenetre \"Données cut\" dans le menu affichage genere ",
                               "le code qu'il suffit de copier dans un fichier texte avec ",
                               "l'extension .cut (p.ex. out.cut) pour qu'il soit directement ",
                               "utilisable par cncnet ou litecut... A l'avenir le menu fichier ",
                               "s'occupera de cette tache.",
                               "",
                               "",
                               "N'hésitez pas a m'envoyer vos remarques et suggestions a:",
                               "",
                               "filtrac@example.org",
                           });
}

TEST(AboutWindow, TextLineByLineAndIcon) {
  TForm2 about;
  ExpectLines(about.memo(), {
                                " ",
                                "",
                                "",
                                "Programmation :",
                                "",
                                "L'équipe Filtrac",
                                "Atelier Filtrac",
                                "12, rue des Copeaux",
                                "99999 Mousseville, France",
                                "",
                                "Vous pouvez envoyer vos commentaires ou ",
                                "suggestion a :",
                                "",
                                "filtrac@example.org",
                            });

  const QLabel* label = about.iconLabel();
  EXPECT_EQ(label->geometry(), QRect(8, 8, 64, 64));
  EXPECT_EQ(label->pixmap().size(), QSize(64, 64));
}

TEST(AppIcon, DrawnAtTheUsualSizes) {
  const QIcon icon = FiltracIcon();
  for (int size : {16, 32, 48, 64}) {
    SCOPED_TRACE(size);
    const QImage image = icon.pixmap(size, size).toImage();
    ASSERT_EQ(image.size(), QSize(size, size));
    // A picture, not a blank: opaque in the middle, and more than one colour there.
    const QRgb centre = image.pixel(size / 2, size / 2);
    EXPECT_EQ(qAlpha(centre), 255);
    bool varied = false;
    for (int y = 0; y < size && !varied; ++y)
      for (int x = 0; x < size && !varied; ++x)
        varied = qAlpha(image.pixel(x, y)) == 255 && image.pixel(x, y) != centre;
    EXPECT_TRUE(varied);
  }
}

TEST(CutWindow, StartsWithMemo1) {
  TFormCut cut;
  EXPECT_EQ(cut.Lines(), std::vector<std::string>{"Memo1"});
  EXPECT_EQ(cut.memo()->toPlainText(), "Memo1");
}

TEST(CutWindow, SetLinesThenLines) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"T:0.000000 XG:0.000000 YG:0.000000 XD:0.000000 YD:0.000000"},
      {"T:0.000000 XG:0.000000 YG:0.000000 XD:0.000000 YD:0.000000",
       "T:5.000000 XG:10.000000 YG:0.000000 XD:10.000000 YD:0.000000"},
      {"", "middle", "", "trailing spaces   "},
      {"Données cut", "XG:-12,500000"},
      // Much wider than the text area: wrapped on screen, still one line.
      {std::string(400, 'x'), "after"},
  };
  TFormCut cut;
  for (const auto& lines : cases) {
    SCOPED_TRACE(::testing::PrintToString(lines));
    cut.SetLines(lines);
    EXPECT_EQ(cut.Lines(), lines);
  }
}

TEST(CutWindow, TypedTextShowsInLines) {
  TFormCut cut;
  cut.SetLines({"a", "b"});
  cut.ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&cut));
  QPlainTextEdit* memo = cut.memo();
  QTest::mouseClick(memo->viewport(), Qt::LeftButton);
  QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(memo, "c");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClick(memo, Qt::Key_D);
  // Not a plain ASCII key: the event carries the typed text itself.
  QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_Eacute, QString::fromUtf8("é"), Qt::NoModifier);
  EXPECT_EQ(cut.Lines(), (std::vector<std::string>{"a", "bc", "dé"}));
}

}  // namespace
}  // namespace filtrac
