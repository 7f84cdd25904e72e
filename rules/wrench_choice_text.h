#ifndef NORVANE_RULES_WRENCH_CHOICE_TEXT_H
#define NORVANE_RULES_WRENCH_CHOICE_TEXT_H

// How a placed wrench is shown in the process-step form and the list: "<id>:<cell name>"; no wrench
// (id 0: a step's wrench that is gone) as the empty text, as a gone sequence is.

#include <cstdint>
#include <string>

std::string wrench_choice_text(int64_t wrench_id, const std::string &cell_name);

#endif
