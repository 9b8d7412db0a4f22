#include "numbers/errors.h"

#include "numbers/numbertext.h"

namespace filtrac {

namespace {

// A text longer than any field is quoted by its start only, cut between characters; any
// other is quoted whole.
std::string Quoted(const std::string& text) {
  if (text.size() <= kMaxFieldLength) return text;
  std::size_t cut = 32;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

}  // namespace

ConversionError::ConversionError(const std::string& text)
    : Error("'" + Quoted(text) + "' n'est pas une valeur flottante correcte") {}

}  // namespace filtrac
