// The project key that a failure's message names, for the window to show its field.
#pragma once

#include <string>

#include "wing/schema.h"

namespace filtrac::aile {

// The key a message names ("[root] chord doit ..." gives root's chord), or none. When it
// names several, the first; "[cut] kerf_root" is never taken for "[cut] kerf".
const wing::Key* KeyOfMessage(const std::string& message);

// Where the window shows the key that a message names ("[root] chord" gives
// "Emplanture, Corde"), or "" when the message names none.
std::string FieldOfMessage(const std::string& message);

}  // namespace filtrac::aile
