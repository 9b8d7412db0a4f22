// The whole program: menus, the cut-data window, the export with its save dialog, the working
// file and the error box.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "guitest.h"

namespace filtrac {
namespace {

using testing::DialogAnswerer;
using testing::MainWindowTest;

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class ProgramTest : public MainWindowTest {
 protected:
  // Exports, answering the save dialog by typing `path` in its name box and saving (empty:
  // typing `draft` and cancelling); returns what the name box offered first.
  QString exportTo(const QString& path, const QString& draft = "brouillon") {
    QString offered = "(no dialog)";
    answerer.onFileDialog = [&](QFileDialog& dialog) {
      auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(nameBox, nullptr);
      offered = nameBox->text();
      if (path.isEmpty()) {
        nameBox->setText(draft);
        dialog.reject();
      } else {
        nameBox->setText(path);
        static_cast<QDialog&>(dialog).accept();  // as its Save button does
      }
    };
    choose("Export");
    return offered;
  }
  QStringList errorTexts() const {
    QStringList texts;
    for (const auto& e : answerer.errors) texts << e.text;
    return texts;
  }

  DialogAnswerer answerer;
  const QByteArray startLines = "T:0.000000 XG:0.000000 YG:0.000000 XD:0.000000 YD:0.000000\r\n";
};

TEST_F(ProgramTest, MenusAsDesigned) {
  QStringList bar;
  for (QAction* a : form1->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, QStringList({"Fichier", "Affichage", "Aide", "A propos"}));
  EXPECT_EQ(action("MenuAbout")->menu(), nullptr);  // a command on the bar itself

  struct Item {
    const char* menu;
    const char* name;
    const char* text;
    bool enabled, checkable, checked;
  } items[] = {
      {"MenuFichier", "Ouvrir1", "Ouvrir projet", false, true, false},
      {"MenuFichier", "Enregistrerprojet1", "Enregistrer projet", false, false, false},
      {"MenuFichier", "Export", "Exporter fichier cut", true, false, false},
      {"MenuFichier", "Quiter1", "Quiter", true, false, false},
      {"MenuAffichage", "Grille1", "Grille", true, true, true},
      {"MenuAffichage", "Donnescut1", "Données cut", true, false, false},
      {"MenuAide", "Commandesettouches1", "Commandes et touches", true, false, false},
  };
  for (const auto& item : items) {
    QAction* a = action(item.name);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(control<QMenu>(item.menu)->actions().contains(a)) << item.name;
    EXPECT_EQ(a->text(), QString(item.text));
    EXPECT_EQ(a->isEnabled(), item.enabled) << item.name;
    EXPECT_EQ(a->isCheckable(), item.checkable) << item.name;
    EXPECT_EQ(a->isChecked(), item.checked) << item.name;
  }
  EXPECT_TRUE(action("Ouvrir1")->actionGroup()->isExclusive());  // a radio item
  QList<QAction*> all = form1->menuBar()->actions();
  for (QMenu* menu : form1->menuBar()->findChildren<QMenu*>()) all += menu->actions();
  for (QAction* a : all) {
    EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
    EXPECT_FALSE(a->text().contains('&')) << a->text().toStdString();
  }
}

TEST_F(ProgramTest, HelpAndAboutOpenFromTheMenu) {
  choose("Commandesettouches1");
  EXPECT_TRUE(program->Form3.isVisible());
  choose("MenuAbout");
  EXPECT_TRUE(program->Form2.isVisible());
  EXPECT_FALSE(formCut->isVisible());
}

TEST_F(ProgramTest, WholeSessionExportsTheExactBytes) {
  QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(196, 451));  // point 2 (9.875, 0)
  QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(236, 411));  // point 3 (19.875, 10)
  QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(100, 300));  // point 4 (-14.125, 37.75)
  key(Qt::Key_Right);                                               // point 2 to 10.875
  key(Qt::Key_Home);                                                // point 3, typed:
  field("EditX")->setText("20");
  field("EditY")->setText("10.5");
  key(Qt::Key_Return, "EditY");
  const QString file = temporary("session.cut");
  exportTo(file);
  EXPECT_EQ(Read(file),
            startLines +
                "T:5.437500 XG:10.875000 YG:0.000000 XD:10.875000 YD:0.000000\r\n"
                "T:6.955495 XG:20.000000 YG:10.500000 XD:20.000000 YD:10.500000\r\n"
                "T:21.835053 XG:-14.125000 YG:37.750000 XD:-14.125000 YD:37.750000\r\n");
  EXPECT_FALSE(formCut->isVisible());  // the export does not show the cut data
  EXPECT_TRUE(errorTexts().isEmpty());
}

// The name box offers the previous confirmed export's full path as one string, never a
// draft typed into a cancelled dialog.
TEST_F(ProgramTest, CancelWritesNothingAndTheNameBoxOffersThePreviousPath) {
  EXPECT_EQ(exportTo(""), "");  // nothing offered the first time
  EXPECT_EQ(exportTo(""), "");  // nor the draft of the cancelled dialog
  EXPECT_EQ(answerer.fileDialogs, 2);
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

  const QString file = temporary("first.cut");
  exportTo(file);
  EXPECT_EQ(exportTo("", "autre"), file);
  EXPECT_EQ(exportTo(""), file);
  EXPECT_EQ(Read(file), startLines);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList("first.cut"));
}

TEST_F(ProgramTest, ExportIntoAMissingFolderFailsAndKeepsTheOldFile) {
  const QString kept = temporary("kept.cut");
  Write(kept, "old\r\n");
  const QString missing = temporary("missing/new.cut");
  exportTo(missing);
  EXPECT_EQ(errorTexts(), QStringList("Ne peut créer le fichier " + missing + "."));
  EXPECT_EQ(Read(kept), "old\r\n");
  EXPECT_FALSE(QFile::exists(missing));
  // The editor goes on.
  QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(196, 451));
  EXPECT_EQ(form1->state().path.LastPoint, 2);
}

TEST_F(ProgramTest, ExportReplacesAnExistingFileWithoutAsking) {
  const QString file = temporary("old.cut");
  Write(file, "a much longer old text than the new one\r\n\r\n\r\n");
  exportTo(file);
  EXPECT_EQ(Read(file), startLines);
}

TEST_F(ProgramTest, TextTypedInTheCutWindowDoesNotReachTheExport) {
  EXPECT_EQ(formCut->Lines(), std::vector<std::string>{"Memo1"});
  choose("Donnescut1");
  EXPECT_TRUE(formCut->isVisible());
  EXPECT_EQ(formCut->Lines(), std::vector<std::string>{startLines.chopped(2).toStdString()});
  QTest::keyClicks(formCut->memo(), "garbage");
  const QString file = temporary("out.cut");
  exportTo(file);
  EXPECT_EQ(Read(file), startLines);
}

TEST_F(ProgramTest, SpeedFieldSetsTheTimes) {
  QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(196, 451));  // 9.875 mm
  field("EditSpeed")->setText("4");
  choose("Donnescut1");
  EXPECT_EQ(formCut->Lines().at(1).substr(0, 10), "T:2.468750");
  formCut->hide();

  struct Case {
    const char* speed;
    const char* message;
  } cases[] = {{"abc", "'abc' n'est pas une valeur flottante correcte."},
               {"0", "La vitesse doit être supérieure à zéro."},
               {"-2", "La vitesse doit être supérieure à zéro."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    answerer.errors.clear();
    field("EditSpeed")->setText(c.speed);
    choose("Donnescut1");
    EXPECT_EQ(errorTexts(), QStringList(c.message));
    EXPECT_FALSE(formCut->isVisible());
    EXPECT_EQ(formCut->Lines().at(1).substr(0, 10), "T:2.468750");  // not regenerated
  }
}

// A number fault part-way: the list holds the lines before the failing point, the error box
// says why, and neither the working file nor the window nor the save dialog follow.
TEST_F(ProgramTest, ANumberFaultLeavesTheLinesBeforeTheFailingPoint) {
  ASSERT_TRUE(QDir(folder.path()).mkdir("prog"));
  Write(workingFile(), "old\r\n");
  QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(196, 451));  // 9.875 mm: 9.875e38 s
  field("EditSpeed")->setText("1e-38");
  for (const char* command : {"Donnescut1", "Export"}) {
    SCOPED_TRACE(command);
    formCut->SetLines({"a", "b", "c"});
    answerer.errors.clear();
    choose(command);
    EXPECT_EQ(errorTexts(), QStringList("Débordement flottant."));
    EXPECT_EQ(formCut->Lines(), std::vector<std::string>{startLines.chopped(2).toStdString()});
    EXPECT_FALSE(formCut->isVisible());
    EXPECT_EQ(Read(workingFile()), "old\r\n");
  }
  EXPECT_EQ(answerer.fileDialogs, 0);
}

TEST_F(ProgramTest, WorkingFileIsWrittenWhenItsFolderExists) {
  choose("Donnescut1");  // no folder: skipped without a word
  EXPECT_FALSE(QFile::exists(workingFile()));
  EXPECT_TRUE(errorTexts().isEmpty());
  EXPECT_TRUE(formCut->isVisible());

  ASSERT_TRUE(QDir(folder.path()).mkdir("prog"));
  choose("Donnescut1");
  EXPECT_EQ(Read(workingFile()), startLines);
}

// A home folder whose name is not UTF-8 (Latin-1 "café" here) still has its documents
// folder and working file.
TEST_F(ProgramTest, AHomeFolderNamedInOtherBytesKeepsItsWorkingFile) {
  const std::filesystem::path home = QFile::encodeName(folder.path()).toStdString() + "/caf\xe9";
  std::filesystem::create_directories(home / "Documents" / "prog");
  const QByteArray oldHome = qgetenv("HOME");
  const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", QByteArray::fromStdString(home.string()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(temporary("no-config")));
  {
    Program second(format);
    second.Form1.findChild<QAction*>("Donnescut1")->trigger();
    second.FormCut.hide();
  }
  qputenv("HOME", oldHome);
  if (hadConfig) {
    qputenv("XDG_CONFIG_HOME", oldConfig);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
  std::ifstream written(home / "Documents" / "prog" / "test.cut", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(written), {}};
  EXPECT_EQ(text, startLines.toStdString());
  EXPECT_TRUE(errorTexts().isEmpty());
}

TEST_F(ProgramTest, AWorkingFileThatCannotBeWrittenDoesNotStopTheCommand) {
  ASSERT_TRUE(QDir(folder.path()).mkpath("prog/test.cut"));  // a folder in its place
  const QString message = "Ne peut créer le fichier " + workingFile() + ".";
  choose("Donnescut1");
  EXPECT_EQ(errorTexts(), QStringList(message));
  EXPECT_TRUE(formCut->isVisible());

  answerer.errors.clear();
  const QString file = temporary("out.cut");
  exportTo(file);
  EXPECT_EQ(errorTexts(), QStringList(message));
  EXPECT_EQ(Read(file), startLines);  // the dialog opened and the export went on
}

TEST_F(ProgramTest, ErrorBoxShowsTheMessageWithAFullStopAndTheTitle) {
  field("EditX")->setText("1e39");
  key(Qt::Key_Return, "EditX");
  field("EditX")->setText("1e9");  // stored, but its pixel lies beyond the 32-bit range
  field("EditY")->setText("0");
  key(Qt::Key_Return, "EditX");
  EXPECT_EQ(errorTexts(),
            QStringList({"Débordement flottant.", "Opération flottante incorrecte."}));
  for (const auto& e : answerer.errors) {
    SCOPED_TRACE(e.text.toStdString());
    EXPECT_EQ(e.title, "gui_tests");  // the file name, all but its first letter in lower case
    EXPECT_EQ(e.icon, QMessageBox::Critical);
    EXPECT_EQ(e.modality, Qt::ApplicationModal);
  }
  EXPECT_EQ(form1->state().path.PointX[2].value(), 1e9L);  // the state as the handler left it
}

TEST_F(ProgramTest, QuiterAndTheCloseBoxEndTheEventLoop) {
  for (const auto& end :
       std::vector<std::function<void()>>{[&] { choose("Quiter1"); }, [&] { form1->close(); }}) {
    bool ended = false;
    QTimer::singleShot(0, [&] { end(); });
    QTimer::singleShot(5000, [&] {
      if (!ended) QCoreApplication::exit(1);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    ended = true;
    form1->show();
  }
}

}  // namespace
}  // namespace filtrac
