/*
 * Keeps both sides of a change as snapshots, and restores one against the project current at that
 * moment.
 */
#include "aile/projectchange.h"

#include "aile/projectmodel.h"
#include "aile/projectpaths.h"

namespace filtrac::aile {

ProjectChange::ProjectChange(ProjectModel& model, const wing::Project& after, const QString& what)
    : QUndoCommand(what),
      model_(model),
      before_(Snapshot(model.project())),
      after_(Snapshot(after)) {}

void ProjectChange::undo() {
  model_.Set(Restored(before_, model_.project()));
}

// QUndoStack::push calls this too, so pushing the command first applies the change.
void ProjectChange::redo() {
  model_.Set(Restored(after_, model_.project()));
}

}  // namespace filtrac::aile
