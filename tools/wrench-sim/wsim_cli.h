#ifndef WRENCH_SIM_CLI_H
#define WRENCH_SIM_CLI_H

// The command line of wrench-sim.

#include "wsim_simulator.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace wsim {

struct CliError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CommandLine {
  bool help = false;
  std::string description; // empty: the built-in KESTRO Q87 defaults
  bool bootloader = false;  // start in the bootloader whatever the description says
  Options options;
};

// args without the program name. Throws CliError.
CommandLine parse_command_line(const std::vector<std::string> &args);

std::string help_text();

} // namespace wsim

#endif
