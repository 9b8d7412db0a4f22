// What GRBL's numbered answers mean, in French: every published ALARM:N and error:N, and the
// names of its machine states.
#pragma once

#include <string>

namespace filtrac::machine {

// "limite matérielle atteinte : ..." for ALARM:1; "alarme inconnue" for a code GRBL does not
// publish.
std::string AlarmText(int code);

// What to do after ALARM:N: re-home ($H) when the position may be lost, else unlock ($X).
std::string AlarmAdvice(int code);

// "mot de G-code sans sa lettre" for error:1; "erreur inconnue" for an unpublished code.
std::string ErrorText(int code);

// The French name of a status report's state: "Idle" -> "au repos", "Hold:0" -> "en pause".
std::string StateText(const std::string& state);

}  // namespace filtrac::machine
