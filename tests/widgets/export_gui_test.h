#ifndef NORVANE_TESTS_WIDGETS_EXPORT_GUI_TEST_H
#define NORVANE_TESTS_WIDGETS_EXPORT_GUI_TEST_H

// The fixture of the table export's gui tests: a display, a folder of the test's own, every box
// recorded, and no toolkit complaint at the end. Rows of given cell values to export.

#include "export_test_files.h"
#include "tree_view_window.h"

#include <gmock/gmock.h>

#include <vector>

namespace export_test {

class ExportGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    gui::complaints().clear();
  }
  void TearDown() override { EXPECT_THAT(gui::complaints(), testing::IsEmpty()); }

  TempDir dir;
  Boxes boxes;
};

// A row of these cells; a column beyond them is empty.
class ValueRow : public RowDataBase {
 public:
  explicit ValueRow(std::vector<cH_EntryValueBase> v) : values(std::move(v)) {}
  cH_EntryValueBase column_value(unsigned column, const void *) const override {
    return column < values.size() ? values[column] : cH_EntryValueBase();
  }
  std::vector<cH_EntryValueBase> values;
};

inline cH_RowDataBase row(std::vector<cH_EntryValueBase> values) {
  return cH_RowDataBase(new ValueRow(std::move(values)));
}

}  // namespace export_test

#endif
