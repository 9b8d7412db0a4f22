// The cut-data, help and about windows, driven through their real controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cmath>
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

// Gives each window class a factory of the same signature, so a plain function pointer in the
// table can build any of them. The caller owns the window through its base class.
template <typename T>
std::unique_ptr<SecondaryWindow> Make() {
  return std::make_unique<T>();
}

// One window's expected look. The tests loop over these rows, so a rule checked for one window is
// checked for all three.
struct Design {
  const char* name;
  // Builds a fresh window on each call, so a window moved or hidden by one test never reaches the
  // next.
  std::unique_ptr<SecondaryWindow> (*make)();
  const char* caption;
  QPoint position;
  // For example, the cut window's 427 x 273 comes from a designed frame of 435 x 300.
  QSize client;  // designed frame less 8 x 27
  // Rectangles are x, y, width, height inside the client area.
  QRect memo;
  QRect ok;
  bool note;  // read-only, frameless, in the menu colour
};

// The captions are UTF-8 bytes and must be decoded as such before they are compared. The cut
// window is the only one whose text can be edited, hence its false at the end.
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

// Polls while running the event loop, because window moves are answered by the platform later. It
// returns false after 2000 ms, so callers assert on it.
bool WaitFor(const std::function<bool()>& condition) {
  return QTest::qWaitFor(condition, 2000);
}

// The text area's lines, compared with a golden text file of tests/golden, one line a line.
void ExpectGoldenLines(const QPlainTextEdit* memo, const char* file) {
  // The "/" is joined to the macro by the preprocessor's literal pasting, so FILTRAC_GOLDEN_DIR
  // must expand to a string literal.
  QFile golden(QStringLiteral(FILTRAC_GOLDEN_DIR "/") + file);
  // A failed ASSERT leaves only this helper; the calling test carries on after it.
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << file;
  // Splitting "a\nb\n" gives "a", "b" and an empty last piece. The next check takes that piece
  // off, so a golden file without its final line end fails instead of losing a line.
  QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n');
  ASSERT_EQ(expected.takeLast(), "") << file << " ends with a line end";
  const QStringList lines = memo->toPlainText().split(u'\n');
  // Must stop here on a mismatch, since the loop indexes both lists by the same number.
  ASSERT_EQ(lines.size(), expected.size()) << file;
  for (qsizetype i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].toStdString(), expected[i].toStdString()) << file << " line " << i + 1;
}

// The windows are never shown here, so the values are those the constructor leaves, before a
// platform can adjust them.
TEST(SecondaryWindows, DesignedLayout) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    const auto window = design.make();
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(design.caption));
    EXPECT_EQ(window->pos(), design.position);
    EXPECT_EQ(window->size(), design.client);
    EXPECT_EQ(window->memo()->geometry(), design.memo);
    EXPECT_EQ(window->okButton()->geometry(), design.ok);
    EXPECT_EQ(window->okButton()->text(), "Ok");

    EXPECT_EQ(window->memo()->isReadOnly(), design.note);
    EXPECT_EQ(window->memo()->frameShape() == QFrame::NoFrame, design.note);
    const QPalette palette = window->memo()->palette();
    // Compares two roles of one palette rather than a fixed colour, so it does not depend on the
    // desktop's theme. The cut window must have two different colours here.
    EXPECT_EQ(palette.color(QPalette::Base) == palette.color(QPalette::Window), design.note);
  }
}

TEST(SecondaryWindows, OkButtonHides) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    const auto window = design.make();
    window->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // With no position given the click lands in the button's centre. It is handled before the call
    // returns, so visibility can be checked at once.
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
  }
}

// Escape hides the window like Ok; from the text area Tab reaches Ok, which Space presses.
TEST(SecondaryWindows, EscapeHidesAndTabReachesOk) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    const auto window = design.make();
    window->ShowWindow();
    // Being exposed is not enough here: Qt reports a focus widget only while one of the
    // application's windows is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString text = window->memo()->toPlainText();
    window->memo()->setFocus();
    // A plain text editor takes Tab as text by default, so this covers both halves: nothing is
    // inserted and the focus moves on.
    QTest::keyClick(window->memo(), Qt::Key_Tab);
    EXPECT_EQ(window->memo()->toPlainText(), text);  // no tab typed
    EXPECT_EQ(QApplication::focusWidget(), window->okButton());
    // A button clicks when Space is released; keyClick sends both press and release.
    QTest::keyClick(window->okButton(), Qt::Key_Space);
    EXPECT_FALSE(window->isVisible());

    window->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The focus was last on Ok, so it is put back to prove that Escape works from within the text
    // area too.
    window->memo()->setFocus();
    QTest::keyClick(window->memo(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->memo()->toPlainText(), text);
  }
}

TEST(SecondaryWindows, ShownAgainWhereLeftWithItsText) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    const auto window = design.make();
    const QString text = window->memo()->toPlainText();
    window->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Both values differ from every design, so a ShowWindow that applied the design again would be
    // noticed.
    window->move(40, 30);
    window->resize(500, 400);
    // The move must have landed before the window is hidden, or the position to be kept would not
    // yet be settled.
    ASSERT_TRUE(WaitFor([&] { return window->pos() == QPoint(40, 30); }));
    QTest::mouseClick(window->okButton(), Qt::LeftButton);
    ASSERT_FALSE(window->isVisible());

    window->ShowWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->pos(), QPoint(40, 30));
    EXPECT_EQ(window->size(), QSize(500, 400));
    EXPECT_EQ(window->memo()->toPlainText(), text);
  }
}

TEST(SecondaryWindows, CloseHidesAndKeepsTheWindow) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    const auto form = design.make();
    // Turns null if the widget is destroyed, which the owning pointer could not tell.
    QPointer<QWidget> window = form.get();
    form->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // Delete-on-close only posts a deferred delete, which ordinary event processing may leave
    // waiting. Sending those events now brings such a deletion to light.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());

    form->ShowWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), design.position);
  }
}

TEST(SecondaryWindows, ShowingAShownWindowChangesNothing) {
  for (const Design& design : kDesigns) {
    SCOPED_TRACE(design.name);
    const auto window = design.make();
    window->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Away from the designed position, so that a second ShowWindow putting the window back would
    // show.
    window->move(60, 50);
    ASSERT_TRUE(WaitFor([&] { return window->pos() == QPoint(60, 50); }));

    // Another window takes the focus; showing ours again must not take it back.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    window->ShowWindow();
    // The platform takes requests in turn: once a move of the other window asked for after it
    // is done, an activation that showing asked for would be done too.
    const QPoint moved = other.pos() + QPoint(10, 10);
    other.move(moved);
    ASSERT_TRUE(WaitFor([&] { return other.pos() == moved; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(60, 50));
    EXPECT_EQ(QApplication::activeWindow(), &other);
  }
}

// The window is not shown first: its text must be there from construction.
TEST(HelpWindow, TextLineByLine) {
  TForm3 help;
  ExpectGoldenLines(help.memo(), "help.txt");
}

// Each of the 29 lines fits the text area's width unwrapped, and all of them its height, in
// the face the window uses.
TEST(HelpWindow, EveryLineFitsTheTextAreaUnwrapped) {
  TForm3 help;
  // The viewport has its real size only once the window is laid out and shown.
  help.ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  const QPlainTextEdit* memo = help.memo();
  const QFontMetrics metrics(memo->font());
  // Rounded up so the room is never overestimated; it is taken off both sides, so a margin of 4
  // costs 8 pixels.
  const int margin = static_cast<int>(std::ceil(memo->document()->documentMargin()));
  const int width = memo->viewport()->width() - 2 * margin;
  const QStringList lines = memo->toPlainText().split(u'\n');
  ASSERT_EQ(lines.size(), 29);
  for (qsizetype i = 0; i < lines.size(); ++i)
    EXPECT_LE(metrics.horizontalAdvance(lines[i]), width)
        << "line " << i + 1 << " in " << QFontInfo(memo->font()).family().toStdString();
  EXPECT_LE(29 * metrics.lineSpacing(), memo->viewport()->height() - 2 * margin);
  EXPECT_EQ(memo->document()->lineCount(), 29);  // as laid out: no line wrapped
  EXPECT_FALSE(memo->verticalScrollBar()->isVisible());
}

TEST(AboutWindow, TextLineByLineAndIcon) {
  TForm2 about;
  ExpectGoldenLines(about.memo(), "about.txt");

  about.show();  // the icon is painted when the window shows
  const QLabel* label = about.iconLabel();
  // The icon ends at x = 72, which leaves 8 pixels before the text area at x = 80.
  EXPECT_EQ(label->geometry(), QRect(8, 8, 64, 64));
  EXPECT_EQ(label->pixmap().size(), QSize(64, 64));
}

TEST(AppIcon, DrawnAtTheUsualSizes) {
  const QIcon icon = FiltracIcon();
  for (int size : {16, 32, 48, 64}) {
    SCOPED_TRACE(size);
    const QImage image = icon.pixmap(size, size).toImage();
    // An icon may hand back a smaller pixmap than asked for, and the pixel reads below need the
    // full size.
    ASSERT_EQ(image.size(), QSize(size, size));
    // A picture, not a blank: opaque in the middle, and more than one colour there.
    const QRgb centre = image.pixel(size / 2, size / 2);
    EXPECT_EQ(qAlpha(centre), 255);
    bool varied = false;
    // Only opaque pixels count, since a transparent one would differ from the centre even in a
    // one-colour picture. Both loops stop at the first match.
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
  // The empty list must come back empty, not as one empty line; blank lines and trailing spaces
  // must survive as well.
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
  // One window serves all cases, so each SetLines must also replace whatever the case before left.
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
  // The click gives the focus but may put the cursor anywhere; Ctrl+End moves it behind "b". From
  // there "c" makes "bc", and Return starts the third line.
  QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(memo, "c");
  QTest::keyClick(memo, Qt::Key_Return);
  // Without Shift this key types a small "d".
  QTest::keyClick(memo, Qt::Key_D);
  // Not a plain ASCII key: the event carries the typed text itself.
  QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_Eacute, QString::fromUtf8("é"), Qt::NoModifier);
  EXPECT_EQ(cut.Lines(), (std::vector<std::string>{"a", "bc", "dé"}));
}

}  // namespace
}  // namespace filtrac
