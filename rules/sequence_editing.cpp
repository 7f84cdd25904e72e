/*
 * Computes the sequence editor's name room and the step orders after a removal or a move. Every
 * order starts as the plain list 1..count and is then changed, so a result always holds the former
 * step numbers.
 */
#include "rules/sequence_editing.h"

#include "datastore/sequence_store.h"
#include "rules/inserted_text.h"
#include "records/SequenceRecord.h"

#include <algorithm>
#include <numeric>
#include <utility>

int name_room(int steps) { return std::max(0, sequence_size_limit - steps); }

std::string fit_sequence_name(const std::string &shown, const std::string &text, int steps) {
  const InsertedText in = inserted_text(shown, text);
  // Only the part between the unchanged head and tail is filtered and cut.
  std::string added = filter_name(text.substr(in.head, text.size() - in.head - in.tail));
  // Only ASCII passes the filter, so a byte is a character there; the kept part counts its bytes.
  const std::size_t kept = in.head + in.tail;
  const std::size_t room = std::size_t(name_room(steps));
  // Example: head and tail keep 5 bytes, room is 8 and "abcd" was added, so it is cut to "abc";
  // with no room beyond the kept part nothing is added.
  if (kept + added.size() > room) added.resize(room > kept ? room - kept : 0);
  return text.substr(0, in.head) + added + text.substr(text.size() - in.tail);
}

namespace {

std::vector<int> steps_in_order(int count) {
  std::vector<int> steps(std::size_t(std::max(0, count)));
  std::iota(steps.begin(), steps.end(), 1);
  return steps;
}

}  // namespace

std::vector<int> steps_without(int count, int removed) {
  std::vector<int> steps = steps_in_order(count);
  // steps_without(4, 2) gives 1, 3, 4; a number outside 1..count leaves the list whole.
  steps.erase(std::remove(steps.begin(), steps.end(), removed), steps.end());
  return steps;
}

int step_move_target(int count, int step, StepMove move) {
  if (step < 1 || step > count) return 0;
  if (move == StepMove::up) return step > 1 ? step - 1 : 0;
  return step < count ? step + 1 : 0;
}

std::vector<int> steps_swapped(int count, int a, int b) {
  std::vector<int> steps = steps_in_order(count);
  const int first = std::min(a, b);
  // steps_swapped(4, 3, 2) swaps places 2 and 3, giving 1, 3, 2, 4; a pair outside the list
  // changes nothing.
  if (first >= 1 && first < count) std::swap(steps[std::size_t(first - 1)], steps[std::size_t(first)]);
  return steps;
}
