// The TOML reader's syntax errors in French. The reader (toml++) describes an error in
// English, "Error while parsing table header: expected ']', saw '='"; the user reads
// "erreur de syntaxe TOML dans un en-tête de table : attendu « ] », lu « = »", the file, line
// and column before it.
#pragma once

#include <string>
#include <string_view>

namespace filtrac::wing {

// The French text of a toml++ error description; a description it does not know gives the
// place of the error in French and "syntaxe incorrecte".
std::string TomlErrorInFrench(std::string_view description);

}  // namespace filtrac::wing
