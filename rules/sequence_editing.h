#ifndef NORVANE_RULES_SEQUENCE_EDITING_H
#define NORVANE_RULES_SEQUENCE_EDITING_H

// The sequence editor's arithmetic: how long a name may be beside its steps, and the order of the
// steps after one is removed or moved. Steps are numbered from 1 in list order; a result lists the
// former step numbers in their new order, so the new number of each is its place plus 1.

#include <string>
#include <vector>

// Places left for the name beside `steps` steps (the whole sequence must fit the wrench's block).
int name_room(int steps);

// The entry's `text` after a change from `shown` as the entry keeps it: what the change brought in is
// filtered to the allowed characters and cut to the room left beside `steps` steps; the rest, such as
// a stored name as read from the wrench, stays byte for byte.
std::string fit_sequence_name(const std::string &shown, const std::string &text, int steps);

// The former steps 1..count without `removed`.
std::vector<int> steps_without(int count, int removed);

enum class StepMove { up, down };
// The number step `step` of `count` moves to, or 0 when it cannot move that way.
int step_move_target(int count, int step, StepMove move);

// The former steps 1..count after steps a and b (neighbours) changed places.
std::vector<int> steps_swapped(int count, int a, int b);

#endif
