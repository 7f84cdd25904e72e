#ifndef NORVANE_RULES_SEQUENCE_IN_USE_H
#define NORVANE_RULES_SEQUENCE_IN_USE_H

// The box that refuses to delete a sequence which process steps run: it names each step on a line of
// its own, so the user knows which steps to change first.

#include <string>
#include <vector>

std::string sequence_in_use_text(const std::vector<std::string> &steps);

#endif
