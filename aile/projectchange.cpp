#include "aile/projectchange.h"

#include "aile/ailewindow.h"
#include "aile/projectpaths.h"

namespace filtrac::aile {

ProjectChange::ProjectChange(AileWindow& window, const wing::Project& before,
                             const wing::Project& after, const QString& what)
    : QUndoCommand(what), window_(window), before_(Snapshot(before)), after_(Snapshot(after)) {}

void ProjectChange::undo() {
  window_.ApplyProject(Restored(before_, window_.project()));
}

void ProjectChange::redo() {
  window_.ApplyProject(Restored(after_, window_.project()));
}

}  // namespace filtrac::aile
