// The application object: the locale, Qt's own dialogs in French, the title rule.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "eventually.h"
#include "guitest.h"
#include "numbers/errors.h"
#include "shell/application.h"
#include "shell/errorbox.h"

namespace filtrac {
namespace {

void AnnounceLocale(const QByteArray& locale) {
  qputenv("LC_ALL", locale);
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &change);
}

// The windows hold the application's format; a locale change updates it in place.
TEST(Application, ALocaleChangeReadsTheNumberFormatAgain) {
  const NumberFormat& format = static_cast<FiltracApplication*>(qApp)->numberFormat();
  EXPECT_EQ(format.decimalSeparator, '.');  // the widget tests run in the C locale
  // A French locale compiled into a folder of the test's own, so nothing is installed for it.
  QTemporaryDir locales;
  ASSERT_EQ(QProcess::execute("localedef",
                              {"-i", "fr_FR", "-f", "UTF-8", locales.filePath("fr_FR.UTF-8")}),
            0);
  qputenv("LOCPATH", QFile::encodeName(locales.path()));
  AnnounceLocale("fr_FR.UTF-8");
  EXPECT_EQ(format.decimalSeparator, ',');
  qunsetenv("LOCPATH");
  AnnounceLocale("C.UTF-8");
  EXPECT_EQ(format.decimalSeparator, '.');
}

TEST(Application, QtDialogsSpeakFrench) {
  if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm")) {
    GTEST_SKIP() << "Qt's French translations are not installed";
  }
  QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Annuler");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), "Enregistrer");
}

// The last resort: an error escaping any event handler reaches the error box.
TEST(Application, AnErrorEscapingAHandlerShowsTheErrorBox) {
  testing::DialogAnswerer answerer;
  bool after = false;
  QTimer::singleShot(0, [] { throw Error("Division flottante par zéro"); });
  QTimer::singleShot(1, [&] { after = true; });
  while (!after || answerer.errors.empty())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(answerer.errors.size(), 1u);
  EXPECT_EQ(answerer.errors[0].text, "Division flottante par zéro.");
  EXPECT_EQ(answerer.errors[0].icon, QMessageBox::Critical);
}

TEST(Application, TheErrorBoxShowsTheWholeMessageNulBytesIncluded) {
  testing::DialogAnswerer answerer;
  HandleErrors([] {
    throw ConversionError(
        std::string("1\0"
                    "5",
                    3));
  });
  ASSERT_EQ(answerer.errors.size(), 1u);
  const char shown[] =
      "'1\0"
      "5' n'est pas une valeur flottante correcte.";
  EXPECT_EQ(answerer.errors[0].text, QString::fromUtf8(shown, sizeof shown - 1));
}

// A handler that fails inside a paint, which the toolkit does not build for a nested event
// loop, has its box opened once the paint is over; the same message twice is one box.
TEST(Application, AnErrorBoxAskedForInsideAPaintOpensAfterIt) {
  struct FailingPaint : QWidget {
    void paintEvent(QPaintEvent*) override {
      HandleErrors([] { throw Error("Division flottante par zéro"); });
      HandleErrors([] { throw Error("Division flottante par zéro"); });
    }
  } widget;
  testing::DialogAnswerer answerer;
  widget.resize(40, 30);
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  // The box of the first paint, and nothing more held back.
  ASSERT_EVENTUALLY(!answerer.errors.empty());
  ASSERT_EVENTUALLY(!ErrorBoxDeferral::Waiting());
  answerer.errors.clear();
  widget.repaint();  // painted inside this call
  EXPECT_TRUE(answerer.errors.empty());
  ASSERT_EVENTUALLY_EQ(answerer.errors.size(), 1u);
  EXPECT_EQ(answerer.errors[0].text, "Division flottante par zéro.");
  ASSERT_EVENTUALLY(!ErrorBoxDeferral::Waiting());
  EXPECT_EQ(answerer.errors.size(), 1u);
}

TEST(Application, RunningOutOfMemoryIsNamedInFrench) {
  testing::DialogAnswerer answerer;
  HandleErrors([] { throw std::bad_alloc(); });
  ASSERT_EQ(answerer.errors.size(), 1u);
  EXPECT_EQ(answerer.errors[0].text, "Mémoire insuffisante.");
}

TEST(Application, TitleIsTheProgramNameInitialThenLowerCase) {
  EXPECT_EQ(ApplicationTitle(), "gui_tests");
}

}  // namespace
}  // namespace filtrac
