// GRBL's answer lines read into values: the status report and the build information of "$I".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filtrac::machine {

// "<Hold:0|MPos:1.000,2.000,0.000,0.000|Bf:15,127|FS:0,0|WCO:0.000,0.000,0.000,0.000>".
struct StatusReport {
  std::string state;                          // "Idle", "Run", "Hold:0", "Alarm", ...
  std::vector<double> machine;                // MPos, when it is given
  std::vector<double> work;                   // WPos, when it is given
  std::optional<std::vector<double>> offset;  // WCO, given now and then
  int planner_free = -1;                      // Bf: blocks free, -1 when not given
  int rx_free = -1;                           // Bf: bytes free
};

// The report of a line in chevrons; nothing for another line or a malformed report.
std::optional<StatusReport> ReadStatusReport(std::string_view line);

// What "$I" tells: "[OPT:VL,15,255]" gives the receive buffer (its third number), and grblHAL's
// "[AXS:4:XYZA]" the axis letters.
struct BuildInfo {
  int rx = 128;  // stock GRBL's, when no OPT line gives one
  std::string axes;
};

// Reads an OPT or AXS line into `info`; other lines leave it as it is.
void ReadBuildInfo(std::string_view line, BuildInfo& info);

}  // namespace filtrac::machine
