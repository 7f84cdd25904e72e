// A value another program stored in a result's column, read by every reader of it: the results
// list's row (its text, which the table export writes, and each grouping of its time), the list's
// date filter and the slot file. Each shows the value itself or the one sign, the same in every place.

#include "app/DataRow.h"
#include "app/infrastructure_rows.h"
#include "Ardelnix_Base/time_zone.h"
#include "datastore/infrastructure_test_db.h"
#include "datastore/results_list.h"
#include "datastore/row_columns.h"
#include "rules/slot_csv.h"
#include "win32_utf8.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One fastener of torque and angle with both tolerances, one slot of wrench 204512; each case stores
// one result in it, one column of it replaced.
const char *const slot_rows =
    "insert into p_infr_cell (id,name) values (1,'Cell 1');"
    "insert into sequence (id,name,deleted) values (5,'SEQ-A','false');"
    "insert into p_infr_wrench (id,wrench,serno,cell_id) values (1,'Q87-200',204512,1);"
    "insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'Door hinge',5,1);"
    "insert into joint_setting (id,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,extension,"
    "  name,joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted) values"
    "  (1,0,8,1,25.0,30,5.0,7.5,80,0,'M8',0,1,10,10,'false');"
    "insert into p_infr_slot (id,proc_id,serno,op_ident,terminal,state,started,finished)"
    "  values (17,3,204512,'','key-1',3,'2026-01-06 07:00:00','2026-01-06 07:10:00');";

struct Column {
  const char *name;
  int64_t low, high;        // what the wrench's field holds
  unsigned list_column;     // of the results list
  std::size_t slot_field;   // of a result line of the slot file
};
const Column columns[] = {
    {"serno", 0, UINT32_MAX, 3, 0},
    {"time", 0, UINT32_MAX, 16, 10},
    {"max_torque", INT32_MIN, INT32_MAX, 8, 3},
    {"max_angle", INT16_MIN, INT16_MAX, 11, 6},
};

// A stored value as an SQL literal, and the number it is when it is a whole one within 64 bits.
struct Stored {
  const char *literal;
  std::optional<int64_t> number;
};
const Stored stored_values[] = {
    {"NULL", 0},  // as every list reads NULL
    {"-32769", -32769},
    {"-32768", -32768},
    {"-1", -1},
    {"32767", 32767},
    {"32768", 32768},
    {"1767679200.0", 1767679200},  // a REAL of a whole second
    {"300.5", 301},                // a REAL rounded halves away from zero
    {"2147483647", 2147483647},
    {"2147483648", 2147483648},  // 2^31
    {"4294967295", 4294967295},
    {"4294967296", 4294967296},  // 2^32
    {"6062646496", 6062646496},  // 2^32 + a real result's time, 6.1.2026 7:00:00
    {"4418424085", 4418424085},  // 2^32 + serial 123456789
    {"9007199254740993", 9007199254740993},  // 2^53 + 1
    {"9223372036854775807", INT64_MAX},
    {"-9223372036854775808", INT64_MIN},
    {"1e300", std::nullopt},
    {"-1e300", std::nullopt},
    {"9e999", std::nullopt},   // +Inf
    {"-9e999", std::nullopt},  // -Inf
    {"'abc'", std::nullopt},
    {"x'00ff'", std::nullopt},
};

std::vector<std::string> fields(const std::string &line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  for (std::string f; std::getline(s, f, ';');) out.push_back(f);
  return out;
}

class StoredResultValues : public InfrastructureTablesDb {
 protected:
  void SetUp() override {
    set_zone("Europe/Berlin");
    InfrastructureTablesDb::SetUp();
    execute_statement(slot_rows);
  }
  void TearDown() override {
    set_results_cumulation_source(nullptr);
    InfrastructureTablesDb::TearDown();
  }
  // The one result, its `column` holding `literal` (the slot's serial the same, as the slot takes
  // only its own wrench's results).
  void store(const Column &column, const char *literal) {
    sql("delete from joint_data;");
    std::string values[] = {"204512", "1767679200", "25000", "300"};
    for (std::size_t i = 0; i < 4; ++i)
      if (&columns[i] == &column) values[i] = literal;
    sql("insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted,slot_id) values "
        "(1," + values[0] + "," + values[1] + "," + values[2] + "," + values[3] + ",5,1,'false',17);"
        "update p_infr_slot set serno=" + values[0] + ";");
  }
  // The slot file's result line, its fields.
  std::vector<std::string> slot_line() {
    const std::string file = slot_csv_lines(17);
    const std::size_t end = file.rfind("\r\n", file.size() - 3);
    return fields(file.substr(end + 2, file.size() - end - 4));
  }
};

TEST_F(StoredResultValues, EveryReaderShowsTheValueOrTheOneSignAlike) {
  const JointResultRecord::Field field_of[] = {JointResultRecord::serno_field, JointResultRecord::time_field,
                                               JointResultRecord::torque_field, JointResultRecord::angle_field};
  for (std::size_t c = 0; c < 4; ++c) {
    const Column &column = columns[c];
    for (const Stored &v : stored_values) {
      SCOPED_TRACE(std::string(column.name) + " = " + v.literal);
      if (c == 0 && std::string(v.literal) == "NULL") continue;  // a NULL serial is no wrench's: no slot takes it
      store(column, v.literal);
      const bool fits = v.number && *v.number >= column.low && *v.number <= column.high;

      const std::vector<JointResultRecord> listed = load_results(0, {});
      const std::vector<JointResultRecord> in_slot = slot_results(17);
      ASSERT_EQ(listed.size(), 1u);
      ASSERT_EQ(in_slot.size(), 1u);
      const JointResultRecord &r = listed[0], &s = in_slot[0];
      EXPECT_EQ(r.shows(field_of[c]), fits);
      EXPECT_EQ(r.unfit, s.unfit);
      EXPECT_EQ(r.serno, s.serno);
      EXPECT_EQ(r.time, s.time);
      EXPECT_EQ(r.max_torque, s.max_torque);
      EXPECT_EQ(r.angle(), s.angle());
      const int64_t read[] = {r.serno, r.time, r.max_torque, r.angle()};
      EXPECT_EQ(read[c], fits ? *v.number : 0);

      const std::vector<std::string> line = slot_line();
      ASSERT_EQ(line.size(), 12u);
      // The list's cell in every grouping of the time column (the others have one).
      for (int key = 0; key <= (c == 1 ? 5 : 0); ++key) {
        set_results_cumulation_source([key] { return key; });
        const std::string text = DataRow(r).column_value(column.list_column, nullptr)->text();
        EXPECT_EQ(text == unshown_sign, !fits) << key << ": " << text;
      }
      EXPECT_EQ(line[column.slot_field] == unshown_sign, !fits) << line[column.slot_field];
      if (fits && c == 0) {
        EXPECT_EQ(DataRow(r).column_value(3, nullptr)->text(), std::to_string(*v.number));
        EXPECT_EQ(line[0], std::to_string(*v.number));
      }
      if (fits && c == 1) {
        EXPECT_EQ(line[10], slot_time_text(std::time_t(*v.number)));
      }
      // A verdict on a torque or angle not read whole is unknown.
      const bool judged = c < 2 || fits;
      EXPECT_EQ(DataRow(r).column_value(17, nullptr)->text() == unshown_sign, !judged);
      EXPECT_EQ(line[11] == unshown_sign, !judged);

      // A time not shown lies within no dates; one shown within its own day only.
      const Ardelnix::Datum day(6, 1, 2026);
      const bool on_the_day = c != 1 || (fits && *v.number == 1767679200);
      EXPECT_EQ(load_results(0, {day, day}).size(), on_the_day ? 1u : 0u);
    }
  }
}

// The one reading of a cell's text, at the bounds of the fields and of 64 bits.
// A fastener's real and code columns: every reader of them (the library lists, the results list, the
// slot file, the image for the wrench) reads the cell through these two.
TEST(StoredReal, ANumberAsItselfAndATextThatIsNoneAsNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case { const char *cell; double real; int code; };
  const Case cases[] = {
      {nullptr, 0, 0},  // NULL
      {"25.5", 25.5, 25},
      {"-7", -7, -7},
      {"1.0e+300", 1e300, INT_MAX},
      {"-1.0e+300", -1e300, INT_MIN},
      {"Inf", inf, INT_MAX},
      {"-Inf", -inf, INT_MIN},
      {"NaN", nan, INT_MIN},
      {"9007199254740993", 9007199254740992.0, INT_MAX},
      {"", nan, INT_MIN},
      {"Todd", nan, INT_MIN},
      {"12abc", nan, INT_MIN},
      {"\xff\x41", nan, INT_MIN},
  };
  for (const Case &c : cases) {
    const std::string what = c.cell ? c.cell : "NULL";
    const double real = stored_real(c.cell);
    if (std::isnan(c.real))
      EXPECT_TRUE(std::isnan(real)) << what;
    else
      EXPECT_EQ(real, c.real) << what;
    EXPECT_EQ(stored_code(real), c.code) << what;
  }
}

TEST(StoredInteger, WholeWithinTheFieldOrNone) {
  struct Case { const char *cell; int64_t low, high; std::optional<int64_t> read; };
  const Case cases[] = {
      {nullptr, 0, 10, 0},  // NULL
      {"", 0, 10, std::nullopt},
      {"7", 0, 10, 7},
      {"11", 0, 10, std::nullopt},
      {"-1", 0, 10, std::nullopt},
      {"4294967295", 0, UINT32_MAX, 4294967295},
      {"4294967296", 0, UINT32_MAX, std::nullopt},
      {"9223372036854775807", INT64_MIN, INT64_MAX, INT64_MAX},
      {"9223372036854775808", INT64_MIN, INT64_MAX, std::nullopt},  // past 64 bits as text
      {"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN},
      {"9.2233720368547758e+18", INT64_MIN, INT64_MAX, std::nullopt},  // the REAL 2^63
      {"-9.2233720368547758e+18", INT64_MIN, INT64_MAX, INT64_MIN},
      {"1767679200.0", 0, UINT32_MAX, 1767679200},
      {"2.5", 0, 10, 3},
      {"-2.5", -10, 10, -3},
      {"10.4", 0, 10, 10},
      {"10.5", 0, 10, std::nullopt},
      {"1.0e+300", INT64_MIN, INT64_MAX, std::nullopt},
      {"Inf", INT64_MIN, INT64_MAX, std::nullopt},
      {"-Inf", INT64_MIN, INT64_MAX, std::nullopt},
      {"NaN", INT64_MIN, INT64_MAX, std::nullopt},
      {"12abc", 0, 100, std::nullopt},
      {"abc", 0, 100, std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(stored_integer(c.cell, c.low, c.high), c.read) << (c.cell ? c.cell : "NULL");
}

// The setup page's wrench list and form show a placed wrench's serial the same way.
TEST(PlacedWrenchSerial, TheNumberOrTheSign) {
  PlacedWrench w;
  w.serial = 4294967295u;
  EXPECT_EQ(InfrastructRow(w).column_value(2, nullptr)->text(), "4294967295");
  EXPECT_EQ(shown_serial(w), "4294967295");
  w.serial = 0;
  w.serial_shown = false;
  EXPECT_EQ(InfrastructRow(w).column_value(2, nullptr)->text(), unshown_sign);
  EXPECT_EQ(shown_serial(w), unshown_sign);
}

}  // namespace
