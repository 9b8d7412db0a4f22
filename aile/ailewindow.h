// The wing designer's main window: the parameter panel, the picture with its simulation
// bar, the status area, the menus, the undo history and the project file.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>
#include <QUndoStack>
#include <memory>

#include "aile/enginerunner.h"
#include "aile/filechooser.h"
#include "aile/job.h"
#include "aile/timeline.h"
#include "wing/project.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;

namespace filtrac::aile {

class ParameterPanel;
class WingView;

class AileWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit AileWindow(QWidget* parent = nullptr);
  ~AileWindow() override;

  // Opens a project file; a file that cannot be read shows the error box, saying where it is
  // bad, and the current project stays. Asks nothing about unsaved changes.
  bool OpenProject(const QString& file);

  // Replaces the file dialogs (tests answer them).
  void SetFileChooser(std::unique_ptr<FileChooser> chooser) { chooser_ = std::move(chooser); }

  const wing::Project& project() const { return project_; }
  QString projectFile() const { return file_; }
  // The job of the project as it is now, once the engine is done with it.
  const Job* job() const { return job_.get(); }
  bool busy() const { return engine_.busy() || !job_; }
  QUndoStack& undoStack() { return undo_; }
  WingView* view() const { return view_; }

  // Makes `project` current without touching the history (the history's steps use it).
  void ApplyProject(const wing::Project& project);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  QWidget* CreateSimulationBar();
  QWidget* CreateStatusArea();

  void NewProject();
  void Open();
  void OpenRecent(const QString& file);
  bool Save();
  bool SaveAs();
  bool SaveTo(const QString& file);
  enum class Export { kGcode, kCut, kSvg };
  void ExportJob(Export kind);
  // Asks what to do with unsaved changes; false when the user cancels.
  bool MaybeSave();

  void Edited(const wing::Project& after, const QString& what);
  void JobDone(std::shared_ptr<const Job> job);
  void ShowStatus();
  // The project file's name, "sans titre" before it has one.
  QString ProjectName() const;
  void UpdateTitle();
  void RememberRecent(const QString& file);
  void FillRecentMenu();
  QString ChooseProfile(const QString& section);

  void SetSimulationTime(double seconds);
  void TogglePlay();
  void PlayStep();

  wing::Project project_;
  QString file_;  // "" until saved or opened
  QUndoStack undo_;
  EngineRunner engine_;
  std::shared_ptr<const Job> job_;
  std::unique_ptr<Timeline> timeline_;
  std::unique_ptr<FileChooser> chooser_;

  ParameterPanel* panel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  WingView* view_ = nullptr;
  QSlider* slider_ = nullptr;
  QPushButton* play_ = nullptr;
  QLabel* time_ = nullptr;
  QLabel* summary_ = nullptr;
  QListWidget* failures_ = nullptr;
  QMenu* recent_ = nullptr;
  QTimer play_timer_;
  QElapsedTimer play_clock_;
  double play_from_ = 0;  // s, the simulation time when play started
};

// The slider's steps: tenths of a second.
constexpr int kSimulationStepsPerSecond = 10;

}  // namespace filtrac::aile
