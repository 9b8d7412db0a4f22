/*
 * Gets a face's profile from its name alone when built in, else from a file sought in the
 * project's folder.
 */
#include "wing/project.h"

#include "wing/naca.h"

namespace filtrac::wing {

std::filesystem::path ProfilePath(const Project& project, const FaceSettings& face) {
  const std::filesystem::path path(face.profile);
  return path.is_absolute() ? path : project.folder / path;
}

Profile ReadFaceProfile(const Project& project, const FaceSettings& face,
                        const std::stop_token& stop) {
  // Tested before any path is formed, else "naca:2412" would be sought as a file; `stop` reaches
  // only file reading.
  if (IsBuiltInProfile(face.profile)) return NacaProfile(face.profile);
  return ReadProfile(ProfilePath(project, face), stop);
}

}  // namespace filtrac::wing
