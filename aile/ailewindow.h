// The wing designer's main window: the parameter panel, the picture with its simulation
// bar, the status area, the menus, the undo history and the project file.
#pragma once

#include <QMainWindow>
#include <QUndoStack>
#include <memory>
#include <optional>

#include "aile/enginerunner.h"
#include "aile/filechooser.h"
#include "aile/jobsummary.h"
#include "aile/projectmodel.h"
#include "aile/simulationbar.h"
#include "aile/timeline.h"
#include "wing/job.h"
#include "wing/project.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;

namespace filtrac::aile {

class GcodePanel;
class MachineWindow;
class ParameterPanel;
class CoreView;
class PlanformView;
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

  const wing::Project& project() const { return model_.project(); }
  QString projectFile() const { return file_; }
  // The job shown: that of the project as it is now, once the engine is done with it.
  const wing::Job* job() const { return job_.get(); }
  bool busy() const { return engine_.busy() || !job_; }
  QUndoStack& undoStack() { return undo_; }
  EngineRunner& engine() { return engine_; }
  WingView* view() const { return view_; }
  // The G-code beside the picture; its SetCurrentLine follows a run on the machine.
  GcodePanel* gcode() const { return gcode_; }
  CoreView* coreView() const { return core_view_; }
  // The Machine window (menu Machine), which runs the job shown on a controller.
  MachineWindow* machine() const { return machine_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateMenus();
  QWidget* CreateStatusArea();
  // The window's size and place and its splitters as they were left; at the first start, the
  // window fits the screen's available area.
  void RestoreLayout();
  void SaveLayout() const;

  void NewProject();
  void Open();
  void OpenRecent(const QString& file);
  bool Save();
  bool SaveAs();
  bool SaveTo(const QString& file);
  enum class Export { kGcode, kCut, kSvg };
  // Writes the job shown; asked while the engine is still on the project as it is now, it
  // waits for that job.
  void ExportJob(Export kind);
  // Asks what to do with unsaved changes; false when the user cancels.
  bool MaybeSave();
  // Asks before stopping a cut under way on the machine; false when the user cancels.
  bool MaybeStopCut();

  void Edited(const wing::Project& after, const QString& what);
  // The window follows the project: the panel shows it, the engine runs it.
  void ProjectChanged();
  void ProjectMoved();
  void JobDone(std::shared_ptr<const wing::Job> job);
  void ShowStatus();
  // Why the project cannot be cut now: the fields that cannot be read, then the job's failures.
  std::vector<wing::Failure> Failures() const;
  // The project file's name, "sans titre" before it has one.
  QString ProjectName() const;
  void UpdateTitle();
  void RememberRecent(const QString& file);
  void FillRecentMenu();
  QString ChooseProfile(const QString& section);

  void SetSimulationTime(double seconds);
  // The wire where the machine stands, drawn as the simulation draws it; none: the simulation's.
  void SetMachineWire(const std::optional<WireAt>& wire);
  // A message of the machine's in the status list, kept there across the job's changes.
  void MachineMessage(const QString& text, bool problem);
  // The project's name in an export's first comment.
  QString ExportTitle() const;

  ProjectModel model_;  // before the history, whose steps refer to it
  QString file_;        // "" until saved or opened
  QUndoStack undo_;
  EngineRunner engine_;
  std::shared_ptr<const wing::Job> job_;
  std::optional<Export> waiting_export_;  // asked for before the job it writes was done
  std::unique_ptr<Timeline> timeline_;
  std::unique_ptr<FileChooser> chooser_;

  ParameterPanel* panel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  WingView* view_ = nullptr;
  CoreView* core_view_ = nullptr;
  PlanformView* planform_ = nullptr;
  SimulationBar* simulation_ = nullptr;
  QSplitter* columns_ = nullptr;  // the panel beside the picture
  QSplitter* rows_ = nullptr;     // the picture above the status
  QSplitter* program_ = nullptr;  // the G-code beside the picture
  GcodePanel* gcode_ = nullptr;
  QLabel* summary_ = nullptr;
  QListWidget* failures_ = nullptr;
  QMenu* recent_ = nullptr;
  MachineWindow* machine_ = nullptr;
  bool machine_wire_ = false;                               // the picture shows the machine's wire
  std::vector<std::pair<QString, bool>> machine_messages_;  // the latest, with their kind
};

}  // namespace filtrac::aile
