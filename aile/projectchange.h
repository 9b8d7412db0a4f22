// One step of the undo history: a change of the project's parameters, kept as the
// parameters before and after it.
#pragma once

#include <QUndoCommand>

#include "wing/project.h"

namespace filtrac::aile {

class AileWindow;

class ProjectChange : public QUndoCommand {
 public:
  ProjectChange(AileWindow& window, const wing::Project& before, const wing::Project& after,
                const QString& what);

  void undo() override;
  void redo() override;

 private:
  AileWindow& window_;
  wing::Project before_;  // snapshots: profile paths absolute
  wing::Project after_;
};

}  // namespace filtrac::aile
