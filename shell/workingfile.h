// Where every cut-data generation leaves its working copy.
#pragma once

#include <QString>

namespace filtrac {

// "c:\mes documents\prog\test.cut" on Windows; elsewhere prog/test.cut in the user's
// documents folder.
QString WorkingFilePath();

}  // namespace filtrac
