// The lists a write of the program's own fills again: every list showing a column it changed, no
// other, so that a count or a name never stays as it was before the write.

#include "rules/own_write_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OwnWriteLists, EachWriteRefillsTheListsShowingWhatItChanged) {
  using L = ShownList;
  const struct Case {
    OwnWrite write;
    std::vector<ShownList> lists;
  } cases[] = {
      // A fastener's name shows in its results and the Home page's single fasteners; its delete
      // takes its steps along, which the sequences count.
      {OwnWrite::fastener, {L::fasteners, L::library_sequences, L::library_entries, L::results}},
      // The fastener list counts its sequences; a sequence's name shows in the results and the steps.
      {OwnWrite::sequence,
       {L::fasteners, L::library_sequences, L::library_entries, L::results, L::setup_process_steps}},
      // New rows only: no result or step names them yet.
      {OwnWrite::library_copy, {L::fasteners, L::library_sequences, L::library_entries}},
      {OwnWrite::process_step, {L::setup_process_steps}},
      // The fastener list counts each fastener's results.
      {OwnWrite::result, {L::fasteners, L::results}},
      // A new cell: no list shows a cell no row names.
      {OwnWrite::cell, {}},
      {OwnWrite::terminal, {L::setup_terminals}},
      // A step shows its wrench's cell.
      {OwnWrite::placed_wrench, {L::setup_process_steps, L::setup_wrenches}},
      {OwnWrite::import, {L::fasteners, L::library_sequences, L::library_entries, L::results}},
  };
  for (const Case &c : cases) EXPECT_EQ(lists_to_refill(c.write), c.lists) << int(c.write);
}

}  // namespace
