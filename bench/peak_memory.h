// The resident memory a piece of work adds at its peak, read from /proc/self.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace korvo_bench {

// A field of /proc/self/status in kB, or -1.
inline double Status_kB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      std::istringstream value(line.substr(field.size() + 1));
      double kb = -1;
      value >> kb;
      return kb;
    }
  }
  return -1;
}

// Runs `render` once and returns the resident memory it added at its peak, in MB.
template <typename Render>
inline double Peak_Extra_MB(Render render) {
  std::ofstream reset("/proc/self/clear_refs");
  reset << "5" << std::flush;  // sets the high-water mark to the current resident size
  const bool was_reset = static_cast<bool>(reset);
  const double before = Status_kB("VmRSS");
  render();
  const double peak = Status_kB("VmHWM");
  if (!was_reset || before < 0 || peak < 0) return -1;
  return (peak - before) * 1024 / 1e6;
}

}  // namespace korvo_bench
