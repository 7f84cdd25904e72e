// The results list's columns and where its layout is kept.

#include "app/tree_results_prop.h"

#include "datastore/store_test_db.h"
#include "widgets/SimpleTreeGrouping.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Index 18 is one past the last of the 18 columns, so the loop also checks that it gets the "?"
// title and the same defaults as an ordinary column: left aligned, shown and not editable. Only
// column 0 is hidden by default.
TEST(TreeResultsProp, EighteenColumnsRightAlignedNumbersAndTheIdHidden) {
  tree_results_prop p;
  EXPECT_EQ(p.Columns(), 18u);
  EXPECT_EQ(p.ColumnTitle(0), "Export");
  EXPECT_EQ(p.ColumnTitle(7), "Target\nTorque");
  EXPECT_EQ(p.ColumnTitle(17), "Result");
  EXPECT_EQ(p.ColumnTitle(18), "?");
  for (unsigned c = 0; c < 19; ++c) {
    // Columns 7, 8, 10, 11 and 13 expect alignment 1.0 and every other index expects 0.0; the
    // streamed index names the column in a failure.
    const bool right = c == 7 || c == 8 || c == 10 || c == 11 || c == 13;
    EXPECT_EQ(p.ColumnAlignment(c), right ? 1.0f : 0.0f) << c;
    EXPECT_EQ(p.ColumnVisibleByDefault(c), c != 0) << c;
    EXPECT_FALSE(p.ColumnEditable(c)) << c;
  }
}

// Gives the test a database that the results list stores its layout in, and sql() to read that
// database back.
class TreeResultsLayout : public StoreTestDb {};

// Saving writes a ':visible' and an ':order' row for program 'corvanteril' under the list name
// 'fastener_data_list'. A list built later with the same properties reads those rows, so a change
// stored by one list shows up in the next.
TEST_F(TreeResultsLayout, TheLayoutIsKeptUnderCorvanterilFastenerDataList) {
  auto store = std::make_unique<SimpleTreeGrouping>(18);
  store->use_properties(new tree_results_prop, true);
  EXPECT_FALSE(store->visible_columns.at(0));
  store->store_settings();
  EXPECT_EQ(sql("select count(*) from global_settings where userid=0 and program='corvanteril' and "
                "name in ('fastener_data_list:visible','fastener_data_list:order')"),
            "2");
  // A new list of the same name takes the stored layout.
  store->visible_columns.at(0) = true;
  // The changed flag is stored again so that the second list reads true rather than the false
  // saved above.
  store->store_settings();
  auto again = std::make_unique<SimpleTreeGrouping>(18);
  again->use_properties(new tree_results_prop, true);
  EXPECT_TRUE(again->visible_columns.at(0));
}

}  // namespace
