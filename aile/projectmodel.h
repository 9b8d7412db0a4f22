// The project the designer edits: one value that the undo steps, opening and saving change.
// The window follows it: the panel shows it and the engine runs it on each change.
#pragma once

#include <QObject>

#include "wing/project.h"

namespace filtrac::aile {

class ProjectModel : public QObject {
  Q_OBJECT

 public:
  const wing::Project& project() const { return project_; }

  // Makes `project` current: its values may all differ.
  void Set(const wing::Project& project);
  // The same project saved into another file (`MovedTo`): its values and the profile files it
  // names stay, only the way it names them and its text change, so its job does not.
  void Move(const wing::Project& saved);

 signals:
  void changed();
  void moved();

 private:
  wing::Project project_;
};

}  // namespace filtrac::aile
