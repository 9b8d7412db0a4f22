// Where every cut-data generation leaves its working copy.
#pragma once

#include <filesystem>

namespace filtrac {

// "c:\mes documents\prog\test.cut" on Windows; elsewhere prog/test.cut in the user's
// documents folder, whatever bytes the home folder's name is made of.
std::filesystem::path WorkingFilePath();

}  // namespace filtrac
