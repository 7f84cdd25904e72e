#ifndef NORVANE_DEVICELINK_USAGEMODE_H
#define NORVANE_DEVICELINK_USAGEMODE_H

#include <cstddef>

// What the program path asks the program to be; the conversation needs it too (the easy and full
// modes tell the assembly slots of a wrench coming and going).
enum class UsageMode { standard = 0, admin = 1, easy = 2, debug = 3, full = 4 };

// Every usage mode, in the order of their numbers.
constexpr UsageMode every_usage_mode[] = {UsageMode::standard, UsageMode::admin, UsageMode::easy, UsageMode::debug,
                                          UsageMode::full};
static_assert(sizeof every_usage_mode / sizeof every_usage_mode[0] == size_t(UsageMode::full) + 1,
              "a usage mode is missing from every_usage_mode");

// The modes in which the PC is a terminal of the production line.
inline bool is_terminal_mode(UsageMode mode) { return mode == UsageMode::easy || mode == UsageMode::full; }

#endif
