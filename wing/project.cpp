#include "wing/project.h"

namespace filtrac::wing {

std::filesystem::path ProfilePath(const Project& project, const FaceSettings& face) {
  const std::filesystem::path path(face.profile);
  return path.is_absolute() ? path : project.folder / path;
}

}  // namespace filtrac::wing
