// The application object: the locale, Qt's own dialogs in French, the title rule.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>

#include "editor/decimalseparator.h"
#include "editor/errors.h"
#include "guitest.h"
#include "shell/application.h"
#include "shell/errorbox.h"

namespace filtrac {
namespace {

TEST(Application, ALocaleChangeReadsTheSeparatorAgain) {
  SetDecimalSeparator('#');  // no locale has it
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(qApp, &change);
  EXPECT_EQ(DecimalSeparator(), '.');  // the widget tests run in the C locale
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

TEST(Application, TitleIsTheProgramNameInitialThenLowerCase) {
  EXPECT_EQ(ApplicationTitle(), "gui_tests");
}

}  // namespace
}  // namespace filtrac
