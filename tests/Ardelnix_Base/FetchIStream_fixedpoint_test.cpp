/*
 * Reads fixedpoint values from a query row at their given number of decimals, whether the column
 * holds a real or text; a NULL column throws and leaves the target as it was.
 */
#include "Ardelnix_Base/sql_test_db.h"
#include "FetchIStream_fixedpoint.h"

#include <gtest/gtest.h>

TEST_F(SqlTestDb, FixedPointColumnsAreReadWithADecimalPoint) {
  execute_statement("create table j (torque real, angle text, note text);"
                    "insert into j values (12.5, '-0.05', null)");
  Query q("select torque, angle, torque, note from j");
  Query_Row &row = q.FetchOne();
  fixedpoint<2> torque, angle;
  fixedpoint<0> whole;
  row >> torque >> angle >> whole;
  EXPECT_EQ(torque.scaled(), 1250);
  EXPECT_EQ(angle.scaled(), -5);
  EXPECT_EQ(whole.scaled(), 12) << "extra decimals are cut";
  fixedpoint<2> note = fixedpoint<2>::from_scaled(7);
  EXPECT_THROW(row >> note, SQLerror_sqlite);
  EXPECT_EQ(note.scaled(), 7);
}
