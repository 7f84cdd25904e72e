// Every column of a library fastener that fills a field of the wrench, holding what another program
// of the line may have stored there, taken into the wrench as the Home page takes a sequence: the
// image holds the value exactly, or the save is refused with the range box and the image stays old.

#include "rules/wrench_sequences.h"

#include "datastore/store_test_db.h"
#include "library_rows.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string range_box = "There are target values out of device measure range. Saving data not possible";

// A column, the field it fills and what one step of the field is in the column.
struct Field {
  const char *column;
  double step;  // the column's value for the field's value 1
  long long low, high;
  std::function<long long(const JointSettingBlock &)> read;
};

const double percent_step = 100.0 / 32768.0;

const std::vector<Field> &fields() {
  static const std::vector<Field> all = {
      {"torque", double(0.001f), INT32_MIN, INT32_MAX, [](const JointSettingBlock &b) { return b.Torque_Set_Point; }},
      {"joining_torque", double(0.001f), INT32_MIN, INT32_MAX,
       [](const JointSettingBlock &b) { return b.Joining_Torque; }},
      {"angle", double(0.1f), INT16_MIN, INT16_MAX, [](const JointSettingBlock &b) { return b.Angle_Set_Point; }},
      {"tol_lower", percent_step, 0, UINT16_MAX,
       [](const JointSettingBlock &b) { return b.Lower_Tolerance_Limit_Torque; }},
      {"tol_upper", percent_step, 0, UINT16_MAX,
       [](const JointSettingBlock &b) { return b.Upper_Tolerance_Limit_Torque; }},
      {"tol_lower_angle", percent_step, 0, UINT16_MAX,
       [](const JointSettingBlock &b) { return b.Lower_Tolerance_Limit_Angle; }},
      {"tol_upper_angle", percent_step, 0, UINT16_MAX,
       [](const JointSettingBlock &b) { return b.Upper_Tolerance_Limit_Angle; }},
      {"extension", double(0.1f), 0, UINT16_MAX, [](const JointSettingBlock &b) { return b.Extension; }},
      {"attention", 1, 0, UINT8_MAX, [](const JointSettingBlock &b) { return b.Attention; }},
      {"unit", 1, 0, 7, [](const JointSettingBlock &b) { return b.Unit(); }},
      {"method", 1, 0, 15, [](const JointSettingBlock &b) { return b.Measuring_method(); }},
      {"tolerance_fun", 1, 0, 3, [](const JointSettingBlock &b) { return b.Tolerance_Function_Torque(); }},
      {"tolerance_fun_angle", 1, 0, 3, [](const JointSettingBlock &b) { return b.Tolerance_Function_Angle(); }},
  };
  return all;
}

std::string real_literal(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A stored value: its SQL literal and the field's value, or none when the field cannot hold it.
struct Stored {
  const char *what;
  std::string literal;
  bool fits;
  long long field;
};

std::vector<Stored> stored_values(const Field &f) {
  const auto at = [&f](long long field) { return f.step == 1 ? std::to_string(field) : real_literal(field * f.step); };
  return {
      // SQLite keeps no NaN in a column (it stores NULL), but a text the stores read as one.
      {"NaN", "'NaN'", false, 0},
      {"-Inf", "-9e999", false, 0},
      {"-1e300", "-1e300", false, 0},
      {"minimum - 1", at(f.low - 1), false, 0},
      {"minimum", at(f.low), true, f.low},
      {"maximum", at(f.high), true, f.high},
      {"maximum + 1", at(f.high + 1), false, 0},
      {"2^31", "2147483648", false, 0},
      {"2^53 + 1", "9007199254740993", false, 0},
      {"1e300", "1e300", false, 0},
      {"+Inf", "9e999", false, 0},
      // Text and bytes without a number are no value of the field, as every list shows them.
      {"text", "'Todd'", false, 0},
      {"a blob", "x'00ff41'", false, 0},
      {"a number as text", "'12abc'", false, 0},
  };
}

class WrenchFields : public StoreTestDb {};

TEST_F(WrenchFields, EveryStoredValueIsWrittenExactlyOrRefusedWithTheOldImage) {
  sql(library_fastener_sql(1, "Tsound", 25) + library_fastener_sql(2, "Todd", 25) +
      library_sequence_sql(1, "Pair", {1, 2}) + "update joint_setting set tolerance_fun=1, tol_lower=5, tol_upper=5;");
  for (const Field &f : fields())
    for (const Stored &v : stored_values(f)) {
      const std::string what = std::string(f.column) + " " + v.what + " (" + v.literal + ")";
      execute_statement(std::string("update joint_setting set ") + f.column + "=" + v.literal + " where id=2");
      WrenchMemory wrench;
      SequenceRecord listed;
      listed.id = 1;
      listed.name = "Pair";
      listed.steps = {1, 2};
      ASSERT_EQ(add_library_entry(wrench, listed, false), StoredRow::as_loaded) << what;
      const std::vector<uint8_t> old_image = {0xAB, 0xCD};
      wrench.write_image = old_image;
      // No measuring range: the fields' own limits are what is tried.
      const std::string box = wrench.build_image(1767679200, 0, 0);
      if (!v.fits) {
        EXPECT_EQ(box, range_box) << what;
        EXPECT_EQ(wrench.write_image, old_image) << what;
      } else {
        ASSERT_EQ(box, "") << what;
        // The second fastener chunk of the image is Todd's.
        const std::vector<uint8_t> &image = wrench.write_image;
        std::size_t at = 0;
        for (int fasteners = 0; at < image.size(); at += WrenchMemory::chunk_size(&image[at]))
          if (image[at] == WrenchMemory::chunk_fastener && ++fasteners == 2) break;
        ASSERT_LT(at, image.size()) << what;
        EXPECT_EQ(f.read(JointSettingBlock::from_bytes(&image[at], WrenchMemory::preset_size)), v.field) << what;
      }
      execute_statement(std::string("update joint_setting set ") + f.column +
                        "=(select " + f.column + " from joint_setting where id=1) where id=2");
    }
}

}  // namespace
