/*
 * Replaces the held project, then signals either changed values or a move.
 */
#include "aile/projectmodel.h"

namespace filtrac::aile {

void ProjectModel::Set(const wing::Project& project) {
  project_ = project;
  emit changed();
}

void ProjectModel::Move(const wing::Project& saved) {
  project_ = saved;
  emit moved();
}

}  // namespace filtrac::aile
