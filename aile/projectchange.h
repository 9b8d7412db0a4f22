// One step of the undo history: a change of the project's parameters, kept as the
// parameters before and after it, done and undone on the project model.
#pragma once

#include <QUndoCommand>

#include "wing/project.h"

namespace filtrac::aile {

class ProjectModel;

class ProjectChange : public QUndoCommand {
 public:
  ProjectChange(ProjectModel& model, const wing::Project& after, const QString& what);

  void undo() override;
  void redo() override;

 private:
  ProjectModel& model_;
  wing::Project before_;  // snapshots: profile paths absolute
  wing::Project after_;
};

}  // namespace filtrac::aile
