/*
 * Turns text lines from the controller into typed values and keeps no state between calls.
 * ReadStatusReport cuts a line at '|' and then at ':', and hands the number lists to Numbers;
 * ReadBuildInfo updates its caller's BuildInfo in place. Both cut with Split, whose parts are
 * views into the line, so text that must outlive it is copied.
 */
#include "machine/report.h"

#include <charconv>

namespace filtrac::machine {

namespace {

// Returns at least one part, even for empty text, so callers may read the first unchecked; "a,,b"
// gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// One bad or empty entry rejects the whole list, since the values are told apart by their index.
std::optional<std::vector<double>> Numbers(std::string_view text) {
  std::vector<double> values;
  for (std::string_view part : Split(text, ',')) {
    double v = 0;
    // from_chars takes no leading plus sign.
    if (!part.empty() && part[0] == '+') part.remove_prefix(1);
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    values.push_back(v);
  }
  return values;
}

}  // namespace

std::optional<StatusReport> ReadStatusReport(std::string_view line) {
  if (line.size() < 3 || line.front() != '<' || line.back() != '>') return std::nullopt;
  const auto fields = Split(line.substr(1, line.size() - 2), '|');
  StatusReport report;
  report.state = std::string(fields[0]);
  for (size_t i = 1; i < fields.size(); ++i) {
    const size_t colon = fields[i].find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = fields[i].substr(0, colon);
    const auto values = Numbers(fields[i].substr(colon + 1));
    // Fields such as FS are skipped before the check, so their form cannot spoil a report.
    if (name != "MPos" && name != "WPos" && name != "WCO" && name != "Bf") continue;
    if (!values) return std::nullopt;
    if (name == "MPos") report.machine = *values;
    if (name == "WPos") report.work = *values;
    if (name == "WCO") report.offset = *values;
    if (name == "Bf" && values->size() == 2) {
      report.planner_free = static_cast<int>((*values)[0]);
      report.rx_free = static_cast<int>((*values)[1]);
    }
  }
  if (report.state.empty() || (report.machine.empty() && report.work.empty())) return std::nullopt;
  return report;
}

void ReadBuildInfo(std::string_view line, BuildInfo& info) {
  if (line.starts_with("[OPT:") && line.ends_with("]")) {
    // "[OPT:VL,15,255]" less its 5-byte head and its bracket is "VL,15,255", whose third part is
    // 255.
    const auto parts = Split(line.substr(5, line.size() - 6), ',');
    int rx = 0;
    if (parts.size() >= 3) {
      const std::string_view text = parts[2];
      const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), rx);
      if (ec == std::errc() && ptr == text.data() + text.size() && rx > 1) info.rx = rx;
    }
  } else if (line.starts_with("[AXS:") && line.ends_with("]")) {
    const auto parts = Split(line.substr(5, line.size() - 6), ':');
    if (parts.size() == 2) info.axes = std::string(parts[1]);
  }
}

}  // namespace filtrac::machine
