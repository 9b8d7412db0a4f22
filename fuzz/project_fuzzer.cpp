// The wing engine's project reader on arbitrary text.
//
// Checked: the text either reads or raises the reader's own error; a project that read is
// saved as text that reads again to the same saved text, as the window and the command
// rely on when they share files.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "wing/projectfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  filtrac::wing::Project project;
  try {
    project = filtrac::wing::ParseProject(text, "fuzz.toml");
  } catch (const filtrac::Error&) {
    return 0;
  }
  const std::string saved = filtrac::wing::ProjectText(project);
  std::string again;
  try {
    again = filtrac::wing::ProjectText(filtrac::wing::ParseProject(saved, "fuzz.toml"));
  } catch (const filtrac::Error&) {
    std::abort();  // a saved project must read
  }
  if (again != saved) std::abort();
  return 0;
}
