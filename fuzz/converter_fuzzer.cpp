// The converter on arbitrary input. The first byte picks the decimal separator; the rest
// is the input text.
//
// Checked: the run ends with status 0 (".cut" lines on the output, nothing on the error
// stream) or 1 (one message, nothing on the output); no other outcome and no crash.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "output/converter.h"

namespace {

bool AllCutLines(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos || text.compare(start, 2, "T:") != 0) return false;
    start = end + 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const filtrac::NumberFormat format{(data[0] & 1) != 0 ? ',' : '.'};
  std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  std::ostringstream out, err;
  const int status = filtrac::RunConverter({}, format, in, out, err);
  const bool sound = status == 0   ? err.str().empty() && AllCutLines(out.str())
                     : status == 1 ? out.str().empty() && !err.str().empty() &&
                                         err.str().find('\n') == err.str().size() - 1
                                   : false;
  if (!sound) std::abort();
  return 0;
}
