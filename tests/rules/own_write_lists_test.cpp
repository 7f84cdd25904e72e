// The lists a write of the program's own fills again: every list showing a kind of row it changed,
// no other, so that a count or a name never stays as it was before the write.

#include "rules/own_write_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using L = ShownList;
using R = StoredRows;

OwnWrite write_of(std::initializer_list<StoredRows> added, std::initializer_list<StoredRows> changed) {
  OwnWrite write;
  write.added = stored_rows(added);
  write.changed = stored_rows(changed);
  return write;
}

TEST(OwnWriteLists, EachWriteRefillsTheListsShowingWhatItChanged) {
  const struct Case {
    const char *write;
    OwnWrite rows;
    std::vector<ShownList> lists;
  } cases[] = {
      // A fastener's name shows in its results and the Home page's single fasteners; its delete
      // takes its steps along, which the sequences count.
      {"fastener saved, new or deleted", write_of({R::fastener}, {R::fastener, R::step}),
       {L::fasteners, L::library_sequences, L::library_entries, L::results}},
      // The fastener list counts its sequences; a sequence's name shows in the results and the steps.
      {"sequence saved, copied or deleted", write_of({R::sequence, R::step}, {R::sequence, R::step}),
       {L::fasteners, L::library_sequences, L::library_entries, L::results, L::setup_process_steps}},
      // New rows only: no result or step names them yet.
      {"wrench's sequence copied into the library", write_of({R::fastener, R::sequence, R::step}, {}),
       {L::fasteners, L::library_sequences, L::library_entries}},
      {"process step", write_of({R::process_step}, {R::process_step}), {L::setup_process_steps}},
      // The fastener list counts each fastener's results.
      {"results deleted", write_of({}, {R::result}), {L::fasteners, L::results}},
      // A new cell: no list shows a cell no row names.
      {"cell created", write_of({R::cell}, {}), {}},
      // The terminals are settings of user 0; the program options and list layouts are settings too,
      // which no list shows, but their table does not tell them apart.
      {"setting", write_of({R::setting}, {R::setting}), {L::setup_terminals}},
      // A step shows its wrench's cell.
      {"placed wrench", write_of({R::placed_wrench}, {R::placed_wrench}), {L::setup_process_steps, L::setup_wrenches}},
      {"read of a wrench stored",
       write_of({R::fastener, R::sequence, R::step, R::result, R::assembly_object, R::device}, {}),
       {L::fasteners, L::library_sequences, L::library_entries, L::results}},
      // What no list reads.
      {"slot started or finished, user recorded, wrench recorded",
       write_of({R::slot, R::user, R::device}, {R::slot, R::user, R::device}), {}},
  };
  for (const Case &c : cases) EXPECT_EQ(lists_to_refill(c.rows), c.lists) << c.write;
}

TEST(OwnWriteLists, AWriteOfATableOfNoKnownKindRefillsEveryList) {
  OwnWrite write;
  write.unknown = true;
  EXPECT_EQ(lists_to_refill(write), every_shown_list());
  EXPECT_EQ(lists_to_refill(OwnWrite()), std::vector<ShownList>{});
}

// A row found changed elsewhere: every list that shows such rows, by name too; a read of a wrench:
// every list cut to it.
TEST(OwnWriteLists, ARowChangedElsewhereAndAReadRefillTheListsShowingThem) {
  EXPECT_EQ(lists_showing(R::fastener), (std::vector<ShownList>{L::fasteners, L::library_sequences,
                                                                 L::library_entries, L::results}));
  EXPECT_EQ(lists_showing(R::cell), (std::vector<ShownList>{L::setup_process_steps, L::setup_terminals,
                                                             L::setup_wrenches}));
  EXPECT_EQ(lists_of_the_wrench(),
            (std::vector<ShownList>{L::fasteners, L::library_sequences, L::library_entries, L::results}));
  EXPECT_EQ(both_lists({L::setup_wrenches, L::fasteners}, {L::results, L::fasteners}),
            (std::vector<ShownList>{L::fasteners, L::results, L::setup_wrenches}));
}

}  // namespace
