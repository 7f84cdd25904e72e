/*
 * Runs Datum and Zeitpunkt_new through the SQL test database. Both are written as query
 * parameters, read back from a date column and a text column, and must fail on column text that
 * cannot be read. A null column reads as the null date and as an invalid time point with precision
 * 0, and both default objects are stored as null.
 */
#include "Misc/Datum.h"
#include "Zeitpunkt_new.h"
#include "sql_test_db.h"
#include "time_zone.h"

#include <cstdlib>
#include <ctime>

using Ardelnix::Datum;

namespace {
class DateSql : public SqlTestDb {
protected:
  // The zone is set before any row is written, so each time point's text and offset come out for
  // that zone.
  void SetUp() override {
    SqlTestDb::SetUp();
    set_zone("Europe/Berlin");
    execute_statement("create table t (id integer, d date, ts text)");
  }
};
} // namespace

TEST_F(DateSql, DatesAndPointsAreStoredAsTextOrNull) {
  Query("insert into t values (?,?,?)") << 1 << Datum(5, 3, 2024, false) << Zeitpunkt_new(std::time_t(1719828000));
  Query("insert into t values (?,?,?)") << 2 << Datum() << Zeitpunkt_new();
  EXPECT_EQ(cli("select id, d, ts, d is null, ts is null from t order by id"),
            "1|2024-3-5|2024-7-1 12:00:00+1|0|0\n2|||1|1\n");

  // A ParamList filled outside a Query keeps a type code and a text for each parameter; the
  // quarter second shows as ".25".
  ParamList free_list;
  free_list << Datum(29, 2, 2024, false) << Zeitpunkt_new(Datum(1, 1, 2024, false), 9, 5, 0, 250000, 5, 60);
  ASSERT_EQ(free_list.size(), 2u);
  EXPECT_EQ(free_list.TypeCode(0), 1082);
  EXPECT_EQ(free_list.Text(0), "2024-2-29");
  EXPECT_EQ(free_list.TypeCode(1), 1184);
  EXPECT_EQ(free_list.Text(1), "2024-1-1 9:05:00.25+1");
}

TEST_F(DateSql, ColumnsReadBackAndNullGivesTheMissingValue) {
  execute_statement("insert into t values (1, '2024-03-05', '2024-3-5 14:07:09.25+1')");
  execute_statement("insert into t values (2, null, null)");
  // Compact digit texts without separators are read as well; row 3 has no fraction, so its
  // microseconds are 0.
  execute_statement("insert into t values (3, '20240305', '20240305140709')");
  Query q("select id, d, ts from t order by id");
  Query_Row row;
  int rows = 0;
  while ((q >> row).good()) {
    int id;
    // d and ts start out non-null, so the null row shows that reading overwrites them.
    Datum d(1, 1, 2000, false);
    Zeitpunkt_new ts(Datum(1, 1, 2000, false), Zeitpunkt_new::seconds);
    row >> id >> d >> ts;
    check_eol(row, "dates");
    ++rows;
    if (id == 2) {
      EXPECT_TRUE(d.is_null());
      EXPECT_FALSE(ts.valid());
      EXPECT_EQ(ts.get_precision(), 0);
      continue;
    }
    EXPECT_EQ(d, Datum(5, 3, 2024, false));
    EXPECT_EQ(ts.date(), Datum(5, 3, 2024, false));
    EXPECT_EQ(ts.hour(), 14);
    EXPECT_EQ(ts.second(), 9);
    EXPECT_EQ(ts.gmt_offset(), 60);
    EXPECT_EQ(ts.microsecond(), id == 1 ? 250000 : 0);
  }
  EXPECT_EQ(rows, 3);
}

TEST_F(DateSql, UnreadableColumnsReachTheCaller) {
  execute_statement("insert into t values (1, '2024/3/5', '2024-2-30 10:00')");
  Query q("select d, ts from t");
  Query_Row &row = q.FetchOne();
  Datum d;
  EXPECT_THROW(row >> d, Datum::Formatfehler);
  Zeitpunkt_new ts;
  EXPECT_THROW(row >> ts, Ardelnix::Datumsfehler);
  // Each failed read still used up its column, so this third read is past the end of the row and
  // throws the SQLite error instead.
  try {
    row >> d;
    ADD_FAILURE() << "read past the line end";
  } catch (const SQLerror_sqlite &e) {
    EXPECT_EQ(e.Code(), -241);
  }
}
