/*
 * Finds the common head, then the common tail within what the head leaves, and moves each back to
 * a UTF-8 boundary.
 */
#include "rules/inserted_text.h"

InsertedText inserted_text(const std::string &before, const std::string &after) {
  InsertedText t;
  std::size_t &head = t.head, &tail = t.tail;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  while (head > 0 && head < after.size() && continuation_byte(after[head])) --head;
  while (head > 0 && head < before.size() && continuation_byte(before[head])) --head;
  // Bounding the tail by the rest keeps head and tail from overlapping: "aa" to "aaa" gives head 2
  // and tail 0.
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  while (tail > 0 && continuation_byte(after[after.size() - tail])) --tail;
  return t;
}
