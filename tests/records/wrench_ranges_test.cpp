// Measuring ranges of the wrench types in the wrench's unit of 0.001 N·m, the raw table, and the
// rounding to a step.

#include "records/wrench_ranges.h"

#include <gtest/gtest.h>

namespace {

TEST(WrenchRanges, LimitsInMilliNewtonMetres) {
  struct Case {
    int code, unit;
    int32_t min, max;
  } cases[] = {
      {1500, 0, 1500, 15000},    {1500, 1, 1469, 14688},    {1500, 2, 1491, 14914},
      {20000, 0, 20000, 200000}, {1000, 2, 949, 10169},     {40000, 1, 40675, 406745},
  };
  for (const Case &c : cases) {
    auto r = range_in_milli_newton_metres(c.code, c.unit, 650000);
    ASSERT_TRUE(r) << c.code << "/" << c.unit;
    EXPECT_EQ(r->first, c.min) << c.code << "/" << c.unit;
    EXPECT_EQ(r->second, c.max) << c.code << "/" << c.unit;
  }
}

// A range code the table lacks runs up to the wrench's nominal torque; ft·oz takes its N·m row.
TEST(WrenchRanges, UnknownRangesRunToTheNominalTorque) {
  struct Case {
    int code, unit;
    uint32_t nominal;
    std::optional<std::pair<int32_t, int32_t>> range;
  } cases[] = {
      {65000, 0, 650000, std::pair{0, 650000}}, {80000, 1, 800000, std::pair{0, 800000}},
      {100000, 2, 1000000, std::pair{0, 1000000}}, {0, 0, 5000, std::pair{0, 5000}},
      {20000, 3, 200000, std::pair{20000, 200000}}, {1000, 3, 100000, std::pair{1000, 10000}},
      {65000, 0, 0, std::nullopt}, {65000, 3, 0, std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(range_in_milli_newton_metres(c.code, c.unit, c.nominal), c.range) << c.code << "/" << c.unit;
  }
  for (auto [code, unit] : {std::pair{65000, 0}, {80000, 1}, {100000, 2}, {20000, 3}, {0, 0}})
    EXPECT_FALSE(find_range_limits(code, unit)) << code << "/" << unit;
  EXPECT_EQ(range_limits().size(), 30u);  // the lookups added nothing
}

TEST(WrenchRanges, TableHoldsSinglePrecisionValues) {
  // The exact values of the floats, as python's struct.pack('f') gives them.
  EXPECT_EQ(double(range_limits().at({1000, 2}).first), 0.699999988079071044921875);
  EXPECT_EQ(double(range_limits().at({1500, 2}).first), 1.10000002384185791015625);
  EXPECT_EQ(double(range_limits().at({3000, 2}).first), 2.2999999523162841796875);
  EXPECT_EQ(double(range_limits().at({10000, 2}).first), 7.400000095367431640625);
  EXPECT_EQ(range_limits().at({12000, 1}), std::make_pair(110.f, 1100.f));
}

TEST(WrenchRanges, RoundToMultiple) {
  struct Case {
    uint32_t v;
    uint16_t s;
    uint32_t expected;
  } cases[] = {{2499, 1000, 2000}, {2500, 1000, 3000}, {250, 100, 300}, {0, 100, 0},
               {7, 3, 9} /* half of 3 is 1 */, {8, 3, 9},          {123, 0, 123},
               {5, 1, 5} /* every value is a multiple of 1 */};
  for (const Case &c : cases) EXPECT_EQ(round_to_multiple(c.v, c.s), c.expected) << c.v << "/" << c.s;
}

TEST(WrenchRanges, TypesLengthsAndTexts) {
  EXPECT_EQ(wrench_types().size(), 6u);
  EXPECT_EQ(wrench_types().at(13), "480913_200");
  EXPECT_EQ(wrench_lengths().at(-1), 10000);
  EXPECT_EQ(wrench_lengths().at(9), 6560);
  EXPECT_EQ(wrench_lengths().at(14), 7500);
  EXPECT_EQ(extension_texts().at(38.5f), "38,5");
  EXPECT_EQ(unit_texts().at(2), "ft·lb");
}

// The panel's spins in the unit itself: the table's row; ft·oz the N·m row in ft·oz; a range the
// table lacks from 0 to the nominal torque, never 0 to 0 while the nominal torque is known.
TEST(WrenchRanges, RangeInTheFastenersUnit) {
  const float ft_oz = 11.800994f;
  struct Case {
    int code, unit;
    uint32_t nominal;
    std::pair<float, float> range;
  } cases[] = {
      {1500, 0, 15000, {1.5f, 15.f}},          {1500, 1, 15000, {13.f, 130.f}},
      {1000, 2, 0, {0.7f, 7.5f}},              {1500, 3, 15000, {1.5f * ft_oz, 15.f * ft_oz}},
      {100000, 0, 1000000, {0.f, 1000.f}},     {65000, 2, 650000, {0.f, float(650.0 * 0.7375622f)}},
      {80000, 3, 800000, {0.f, float(800.0 * ft_oz)}}, {65000, 0, 0, {0.f, 0.f}},
  };
  for (const Case &c : cases) EXPECT_EQ(range_in_unit(c.code, c.unit, c.nominal), c.range) << c.code << "/" << c.unit;
}

TEST(WrenchTypes, RangeCodeOfTheChosenType) {
  struct Case {
    int type, default_code, code;
  } cases[] = {
      {-1, 1, 1000},   {-1, 40, 40000}, {12, 1, 12000}, {12, 40, 12000}, {10, 40, 1500},
      {11, 40, 3000},  {13, 1, 20000},  {14, 1, 40000}, {0, 40, 40000} /* no row reads as key 0 */,
      {5, 1, 1000} /* a type known only from a wrench */,
  };
  for (const Case &c : cases) EXPECT_EQ(range_code_of_type(c.type, c.default_code), c.code) << c.type;
}

TEST(WrenchTypes, TypeOfTheConnectedWrench) {
  // Only the KESTRO Q87 (K) has types of its own; V the VARNHOLTEK Q87, O an older wrench, U none seen.
  constexpr DeviceType K = DeviceType::kestro_q87, V = DeviceType::varnholtek_q87,
                       O = DeviceType::old_serial_answer, U = DeviceType::unknown;
  struct Case {
    bool connected;
    int32_t range_code;
    DeviceType device_type;
    int type;
  } cases[] = {
      {false, 1500, K, -1} /* not connected */, {true, 1000, U, 0},  {true, 1500, U, 10},
      {true, 20000, K, 13},  {true, 20000, V, 5},  {true, 40000, K, 14}, {true, 40000, U, 6},
      {true, 65000, K, 7},   {true, 80000, O, 8},   {true, 100000, O, 9},  {true, 12000, O, 12},
      {true, 5000, K, -1} /* a code of no type */,
  };
  for (const Case &c : cases) {
    WrenchState wrench;
    wrench.connected = c.connected;
    wrench.range_code = c.range_code;
    wrench.device_type = c.device_type;
    EXPECT_EQ(wrench_type_of_range(wrench, -1), c.type) << c.range_code << " type " << int(c.device_type);
  }
  EXPECT_EQ(wrench_type_of_range(WrenchState{}, 7), 7) << "no owner: the caller's default";
}

}  // namespace
