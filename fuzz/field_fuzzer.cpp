// Field parsing and number text on arbitrary bytes. The first byte picks the decimal
// separator; the rest is the typed text.
//
// Checked: a text either reads or raises one of the editor's errors, and what the editor
// writes back into a field for a value that read reads again, to a value with the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numbers/errors.h"
#include "numbers/numbertext.h"

namespace {

// The one text that does not come back as itself: a negative value whose digits vanished
// keeps its sign, the zero it reads as has none.
bool SameShownValue(char separator, const std::string& shown, const std::string& again) {
  return again == shown || (shown == std::string("-0") + separator + "000000" &&
                            again == std::string("0") + separator + "000000");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const filtrac::NumberFormat format{(data[0] & 1) != 0 ? ',' : '.'};
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  filtrac::Real value;
  try {
    value = filtrac::ParseField(format, text);
  } catch (const filtrac::Error&) {
    return 0;
  }
  const std::string shown = filtrac::RealToText(format, value);
  std::string again;
  try {
    again = filtrac::RealToText(format, filtrac::ParseField(format, shown));
  } catch (const filtrac::Error&) {
    std::abort();  // the editor's own text of a value must read
  }
  if (!SameShownValue(format.decimalSeparator, shown, again)) std::abort();
  return 0;
}
