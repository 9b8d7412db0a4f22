// The sender's protocol on arbitrary replies of the controller, with the user's pause, resume
// and stop among them.
//
// The input is a script: each step's first byte says what happens and how much time passes
// before it (its top five bits, in 7 ms steps): its low three bits are 0 to 3 for bytes from
// the controller (the next byte tells how many follow), 4 a pause, 5 a resume, 6 a stop, 7 a
// longer wait (the next byte, in 10 ms steps). The session has the program below to run from
// the start.
//
// Checked: the session never counts fewer than no bytes in the controller's buffer; the last
// line done and every event's line lie within the program; and once the job has ended (a
// fault or its end), nothing of the program is sent again, above all not the heat.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "errors/error.h"
#include "machine/session.h"

namespace {

constexpr std::string_view kProgram =
    "G21 G90\nG94\nG0 X0 Y0 Z0 A0\nM3 S1000\nG4 P1\nG1 X2 Y0 Z2 A0 F600\n"
    "G1 X4 Y1 Z4 A1 F600\nG1 X6 Y0 Z6 A0 F600\nM5\nM2\n";

// Whether `output` holds a line of the program that moves or heats.
bool SendsProgram(const std::string& output) {
  for (std::string_view line : {"G1 X", "M3 S1000", "G4 P1"})
    if (output.find(line) != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace filtrac::machine;
  const Program program = ReadProgram(kProgram);
  const int lines = static_cast<int>(program.lines.size());
  Ms now = 0;
  Session session(now);
  session.Start(program, 1, false, now);
  bool ended = false;
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t step = data[i++];
    now += 7 * (step >> 3);
    switch (step & 7) {
      case 4:
        session.Pause(now);
        break;
      case 5:
        session.Resume(now);
        break;
      case 6:
        session.Stop(now);
        break;
      case 7:
        if (i < size) now += 10 * data[i++];
        break;
      default: {
        const std::size_t count = i < size ? data[i++] : 0;
        const std::size_t taken = count < size - i ? count : size - i;
        session.Receive(std::string_view(reinterpret_cast<const char*>(data + i), taken), now);
        i += taken;
      }
    }
    session.Tick(now);
    const std::string output = session.TakeOutput();
    if (ended && SendsProgram(output)) std::abort();
    for (const Event& event : session.TakeEvents()) {
      if (event.line < 0 || event.line > lines) std::abort();
      if (event.kind == EventKind::kFault || event.kind == EventKind::kFinished) ended = true;
    }
    if (session.buffered() < 0) std::abort();
    if (session.last_done() < 0 || session.last_done() > lines) std::abort();
  }
  return 0;
}
