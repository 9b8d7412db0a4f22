// The test controller as a program, for a window to connect to by hand or in a script:
// prints its address (tcp:127.0.0.1:PORT) and serves for SECONDS, its moves MOVE_SCALE times
// their feed's time.
//     grbl_sim_server [SECONDS [MOVE_SCALE]]
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "grblsim.h"

int main(int argc, char** argv) {
  using filtrac::machine::test::GrblSim;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 600;
  filtrac::machine::test::SimOptions options;
  if (argc > 2) options.move_scale = std::atof(argv[2]);
  GrblSim sim(GrblSim::Link::kTcp, options);
  std::cout << sim.port() << std::endl;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
