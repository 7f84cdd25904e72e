#ifndef WRENCH_SIM_DESCRIPTION_H
#define WRENCH_SIM_DESCRIPTION_H

// The description file: the wrench's state as text. The same format is written back as the dump,
// so a dump can start the next simulator. The syntax is documented in description_help().

#include "wsim_state.h"

#include <stdexcept>
#include <string>

namespace wsim {

struct DescriptionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws DescriptionError naming the line.
WrenchState parse_description(const std::string &text);
WrenchState load_description(const std::string &path);

std::string description_text(const WrenchState &state);
void save_description(const WrenchState &state, const std::string &path);

// UTF-8 name to the wrench's one-byte character set ("°" is 0x60, "⏣" is 0x7F).
std::string to_device_text(const std::string &utf8);

const char *description_help();

} // namespace wsim

#endif
