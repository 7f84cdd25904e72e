// The fastener library against temporary databases; what was stored is read back with the sqlite3
// tool, so the test sees the texts another program would find.

#include "datastore/joint_setting_store.h"

#include "SQLerror_sqlite.h"
#include "datastore/store_test_db.h"
#include "win32_utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a record with only a name, torque and unit set, plus measuring method 2. Torque is kept
// in thousandths of the stored value, so 25000 is stored as 25.0, as the import test reads back.
JointSettingRecord fastener(const std::string &name, int torque, int unit = 0) {
  JointSettingRecord r;
  r.name = name;
  r.block.Torque_Set_Point = torque;
  r.block.set_Unit(unit);
  r.block.set_Measuring_method(2);
  return r;
}

// Every field in use: angle method with preload, absolute torque and percent angle tolerances.
JointSettingRecord full_fastener() {
  // Method 8 | 1 gives 9, the method of the earlier program's row below. Likewise 305 is stored as
  // angle 30.5, 190 as extension 19.0 and 5000 as preload 5.0.
  JointSettingRecord r = fastener("M10 flange", 45000, 1);
  JointSettingBlock &b = r.block;
  b.set_Measuring_method(8 | 1);
  b.set_Tolerance_Function_Torque(2);
  b.set_Tolerance_Function_Angle(1);
  b.Attention = 80;
  b.Joining_Torque = 5000;
  b.Angle_Set_Point = 305;
  b.Lower_Tolerance_Limit_Torque = 1638;
  b.Upper_Tolerance_Limit_Torque = 3277;
  b.Lower_Tolerance_Limit_Angle = 655;
  b.Upper_Tolerance_Limit_Angle = 983;
  b.Extension = 190;
  return r;
}

class JointSettingStore : public StoreTestDb {};

// Each case is stored, stored again, then looked up, and all three calls must give the first id.
// The cases include a default record and a name containing a quote.
TEST_F(JointSettingStore, StoringTheSameFastenerTwiceGivesOneRow) {
  JointSettingRecord angle = fastener("angle", 20000);
  angle.block.Angle_Set_Point = 305;  // 30.5°, not exact in binary
  const std::vector<JointSettingRecord> cases = {fastener("M8", 25000), angle, full_fastener(),
                                                 JointSettingRecord(), fastener("it's", 1234567)};
  for (const JointSettingRecord &r : cases) {
    SCOPED_TRACE(r.name);
    // With false, the row is written when no matching row exists; with true, a row is only looked
    // up, as the next test shows.
    const int first = store_joint_setting(r, false);
    EXPECT_GT(first, 0);
    EXPECT_EQ(store_joint_setting(r, false), first);
    EXPECT_EQ(store_joint_setting(r, true), first);
  }
  // One row per case proves that no second store inserted a duplicate.
  EXPECT_EQ(count("joint_setting"), int(cases.size()));
  EXPECT_EQ(count("joint_setting where deleted='false'"), int(cases.size()));
}

TEST_F(JointSettingStore, LookupOnlyInsertsNothingAndKeepAliveRunsOncePerCall) {
  int calls = 0;
  // With true and no match, the result is 0 and nothing is inserted; the callback runs once for
  // the call.
  EXPECT_EQ(store_joint_setting(fastener("M8", 25000), true, [&] { ++calls; }), 0);
  EXPECT_EQ(count("joint_setting"), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(JointSettingStore, ImportWritesZerosAsNullAndEitherFormOfZeroPreloadIsFound) {
  const JointSettingRecord r = fastener("M8", 25000);
  const int imported = store_joint_setting(r, false);
  // The store path writes a zero preload, angle and tolerance function as NULL.
  EXPECT_EQ(sql("select quote(joining_torque), quote(angle), quote(tolerance_fun), torque, unit, method, deleted "
                "from joint_setting"),
            "NULL|NULL|NULL|25.0|0|2|false");

  execute_statement("delete from joint_setting");
  // insert_joint_setting writes the same zeros as 0, so the lookup below must match both 0 and
  // NULL.
  const int created = insert_joint_setting(r);
  EXPECT_EQ(sql("select quote(joining_torque), quote(angle), tolerance_fun, deleted from joint_setting"),
            "0|NULL|0|false");
  EXPECT_EQ(load_joint_setting(created).block.Joining_Torque, 0);
  EXPECT_EQ(store_joint_setting(r, true), created);
  EXPECT_NE(imported, 0);
}

TEST_F(JointSettingStore, RecordsComeBackFromTheirRows) {
  const JointSettingRecord r = full_fastener();
  // Both write paths must give the block back field for field.
  for (int id : {store_joint_setting(r, false), insert_joint_setting(r)}) {
    const JointSettingRecord back = load_joint_setting(id);
    JointSettingBlock expected = r.block;
    // The expected Position is the id cut to eight bits, since the load takes it from the id.
    expected.Position = uint8_t(id);
    EXPECT_EQ(back.block, expected) << "id " << id;
    EXPECT_EQ(back.name, r.name);
    EXPECT_EQ(back.id, id);
  }
}

TEST_F(JointSettingStore, FootPoundAbsoluteTolerancesKeepSixDigits) {
  // Unit 2 with tolerance function 2: the tolerances 1.0 and 2.0 on a torque of 27.116 load as
  // 1638 and 3277.
  execute_statement("insert into joint_setting (id,name,unit,method,tolerance_fun,torque,tol_lower,tol_upper,deleted) "
                    "values (300,'ftlb',2,0,2,27.116,1.0,2.0,'false')");
  JointSettingRecord r = load_joint_setting(300);
  EXPECT_EQ(r.block.Lower_Tolerance_Limit_Torque, 1638);
  EXPECT_EQ(r.block.Upper_Tolerance_Limit_Torque, 3277);
  EXPECT_EQ(r.block.Position, 44);  // 300 mod 256
  EXPECT_EQ(r.id, 300);
  const int written = insert_joint_setting(r);
  // Those integers do not map back exactly. Rewriting them gives 0.999743 and 2.0001, each to six
  // significant digits, while the torque keeps 27.116.
  EXPECT_EQ(sql("select tol_lower, tol_upper, torque from joint_setting where id=" + std::to_string(written)),
            "0.999743|2.0001|27.116");
}

// A row as an earlier program version stored a wrench fastener, reals written with six digits
// (the tolerances worked out apart in single precision: 1638 and 3277 of 45 N·m in in·lb).
TEST_F(JointSettingStore, RowOfAnEarlierProgramIsFound) {
  execute_statement(
      "insert into joint_setting (id,name,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,"
      "extension,joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted) values "
      "(7,'M10 flange',1,9,2,45.0,30.5,19.9093,39.8308,80,19.0,5.0,1,1.99890,2.99988,'false')");
  // The lookup matches id 7 although the row's reals carry only six digits, so the comparison
  // tolerates that rounding.
  EXPECT_EQ(store_joint_setting(full_fastener(), true), 7);
}

TEST_F(JointSettingStore, MarkedDeletedFastenerIsReused) {
  const int id = store_joint_setting(fastener("M8", 25000), false);
  execute_statement("update joint_setting set deleted='true'");
  // The marked row is reused: the same id comes back and no second row is added.
  EXPECT_EQ(store_joint_setting(fastener("M8", 25000), false), id);
  EXPECT_EQ(load_joint_setting(id).block.Torque_Set_Point, 25000);
  EXPECT_EQ(count("joint_setting"), 1);
}

// The edit dialog of this copy of the program was open while another copy (the sqlite3 tool here)
// deleted the fastener: for good, or marked deleted for its results, whose values it keeps.
TEST_F(JointSettingStore, AnEditOfAGoneFastenerWritesNothing) {
  const struct Case {
    const char *what;
    const char *other_copy;
  } cases[] = {
      {"deleted for good", "delete from joint_setting where id=4"},
      {"marked deleted", "update joint_setting set deleted='true' where id=4"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the single live row 4.
    execute_statement("delete from joint_setting;"
                      "insert into joint_setting (id,name,unit,method,torque,deleted) values (4,'M8',0,2,25,'false')");
    // stored is what the edit dialog loaded; the other copy acts only after this.
    const JointSettingRecord stored = load_joint_setting(4);
    JointSettingRecord changed = stored;
    changed.name = "M8 new";
    changed.block.Torque_Set_Point = 30000;
    sql(c.other_copy);
    // The snapshot is taken after the other copy acts, so the check sees only what the update did.
    const std::string after_delete = sql("select * from joint_setting");
    // Whether the row is gone or only marked, the update reports gone and writes nothing.
    EXPECT_EQ(update_joint_setting(stored, changed), FastenerSave::gone);
    EXPECT_EQ(sql("select * from joint_setting"), after_delete);
  }
  // With the mark lifted, the same kind of edit is saved.
  execute_statement("update joint_setting set deleted='false'");
  JointSettingRecord renamed = load_joint_setting(4);
  renamed.name = "M8 live";
  EXPECT_EQ(update_joint_setting(load_joint_setting(4), renamed), FastenerSave::saved);
  EXPECT_EQ(sql("select name from joint_setting where id=4"), "M8 live");
}

// Results stored while the edit dialog ran (by another copy, or by an import of this one) were
// fastened with the values the dialog loaded: those stay, and only the name is saved.
TEST_F(JointSettingStore, AnEditKeepsTheValuesOfAFastenerThatResultsCameToUse) {
  const struct Case {
    const char *what;
    int results;
    bool values_edited;
    FastenerSave outcome;
  } cases[] = {
      {"values edited, results stored meanwhile", 2, true, FastenerSave::values_kept},
      {"only the name edited, results stored meanwhile", 2, false, FastenerSave::saved},
      {"values edited, no results", 0, true, FastenerSave::saved},
  };
  // quote() keeps NULL, integer and real values apart, so even a rewrite of equal values would
  // show.
  const std::string values = "select quote(unit),quote(method),quote(tolerance_fun),quote(torque),quote(angle),"
                             "quote(tol_lower),quote(tol_upper),quote(attention),quote(extension),"
                             "quote(joining_torque),quote(tolerance_fun_angle),quote(tol_lower_angle),"
                             "quote(tol_upper_angle),deleted from joint_setting where id=2";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    execute_statement("delete from joint_data; delete from joint_setting;"
                      "insert into joint_setting (id,name,unit,method,torque,attention,deleted) "
                      "values (2,'M10',0,1,40.0,80,'false')");
    const JointSettingRecord stored = load_joint_setting(2);
    // These results arrive after the dialog has loaded the row.
    for (int i = 0; i < c.results; ++i)
      sql("insert into joint_data (serno,time,settings_id,sequence_id) values (1," + std::to_string(i) + ",2,1)");
    JointSettingRecord edited = stored;
    edited.name = "M10 flange";
    if (c.values_edited) {
      edited.block.Torque_Set_Point = 50000;
      edited.block.Attention = 90;
    }
    const std::string before = sql(values);
    EXPECT_EQ(update_joint_setting(stored, edited), c.outcome);
    // The name is saved in every case.
    EXPECT_EQ(sql("select name from joint_setting where id=2"), "M10 flange");
    // The values stay when results came in meanwhile or when none were edited. With no results,
    // the edit writes 50000 as 50.0 and 90 as 90.0.
    if (c.results != 0 || !c.values_edited) {
      EXPECT_EQ(sql(values), before);
    } else {
      EXPECT_EQ(sql("select torque, attention from joint_setting where id=2"), "50.0|90.0");
    }
  }
}

TEST_F(JointSettingStore, MissingIdThrowsNothingFound) {
  try {
    load_joint_setting(42);
    FAIL() << "no exception";
  } catch (const SQLerror_sqlite &e) {
    // 100 is SQLite's SQLITE_DONE, meaning the query ended without returning a row.
    EXPECT_EQ(e.Code(), 100);
  }
}

TEST_F(JointSettingStore, CopyProposesTheNameWithSuffixWithinTheWrenchsRoom) {
  // The room is 36 bytes as the wrench counts them, and the suffix is cut to fit. For example, 30
  // 'a' plus " (COPY" makes 36.
  const std::string thirty(30, 'a');
  const std::string degree29 = std::string(27, 'b') + "\u00b0c";  // 29 characters, 30 UTF-8 bytes
  const std::string umlaut29 = std::string(28, 'd') + "\u00dc";    // "Ü" keeps its two bytes on the wrench
  const struct {
    std::string name, copy;
  } cases[] = {
      {"M8", "M8 (COPY)"},
      {thirty, thirty + " (COPY"},          // 36 bytes
      {degree29, degree29 + " (COPY)"},     // "°" is one byte on the wrench: 36, not cut
      {umlaut29, umlaut29 + " (COPY"},      // 37 bytes: the last character goes
      {std::string(40, 'e'), std::string(36, 'e')},
      // A name that fills the room gives way to the suffix: the copy never bears the original's name.
      {std::string(36, 'f'), std::string(29, 'f') + " (COPY)"},
      {std::string(34, 'g') + "\u00e4", std::string(29, 'g') + " (COPY)"},
      // Names another program wrote in Windows-1252: each such byte is one "?", as the dialog shows it.
      {"Zelle 3 \x80\xE4", "Zelle 3 ?? (COPY)"},
      {std::string(30, 'h') + " 90\xB0", std::string(30, 'h') + " 90? ("},
  };
  // The 40-'e' name loses its suffix entirely and is cut to 36. Where cutting would give back the
  // original name, the name itself is cut to 29 so that the full suffix fits.
  for (const auto &c : cases) {
    const std::string copy = copied_fastener_name(c.name);
    EXPECT_EQ(copy, c.copy) << c.name;
    // The copy must be valid UTF-8. Stray Windows-1252 bytes come out as "?", so 30 'h' plus "
    // 90?" is 34 bytes and only " (" still fits.
    EXPECT_EQ(valid_utf8(copy), copy) << c.name;
  }
}

TEST_F(JointSettingStore, DeleteRemovesOrMarksByWhatRefersToTheFastener) {
  struct Case {
    int results, steps;
    const char *row_after;  // deleted column, or "" when the row is gone
  };
  // Results, alone or with steps, keep the row and mark it deleted; steps alone, or no references
  // at all, remove it.
  const Case cases[] = {{0, 0, ""}, {2, 0, "true"}, {0, 2, ""}, {1, 1, "true"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.results << " results, " << c.steps << " steps");
    execute_statement("delete from joint_setting; delete from joint_data; delete from sequence_joints; "
                      "delete from sequence");
    const int id = insert_joint_setting(fastener("M8", 25000));
    const int other = insert_joint_setting(fastener("M6", 9000));
    execute_statement("insert into sequence (id,name,deleted) values (4,'high','false'), (3,'low','false')");
    for (int i = 0; i < c.results; ++i)
      execute_statement("insert into joint_data (serno,time,settings_id,sequence_id) values (1," + std::to_string(i) +
                        "," + std::to_string(id) + ",3)");
    for (int i = 0; i < c.steps; ++i)
      execute_statement("insert into sequence_joints values (" + std::to_string(4 - i) + ",0," + std::to_string(id) +
                        "), (" + std::to_string(4 - i) + ",1," + std::to_string(other) + ")");

    const FastenerUsage seen = fastener_usage(id);
    EXPECT_EQ(seen.results, c.results);
    EXPECT_EQ(seen.steps, c.steps);
    // A single step lies in sequence 4 ("high"); with two steps, the expected name is that of
    // sequence 3.
    EXPECT_EQ(affected_sequence_name(id), c.steps == 0 ? "" : c.steps == 1 ? "high" : "low");

    // The delete reports the counts it acted on, which must match what the page saw.
    const FastenerUsage acted = delete_joint_setting(load_joint_setting(id)).usage;
    EXPECT_EQ(acted.results, c.results);
    EXPECT_EQ(sql("select deleted from joint_setting where id=" + std::to_string(id)), c.row_after);
    // The fastener's steps are removed in every case.
    EXPECT_EQ(count("sequence_joints where joint=" + std::to_string(id)), 0);
    EXPECT_EQ(count("sequence_joints"), c.steps);  // the other fastener's steps stay
    EXPECT_EQ(count("joint_data"), c.results);
    EXPECT_EQ(sql("select deleted from joint_setting where id=" + std::to_string(other)), "false");
  }
}

// Results stored after the page counted them (an import during its questions) keep their fastener.
TEST_F(JointSettingStore, DeleteCountsResultsAgainInsideItsTransaction) {
  const int id = insert_joint_setting(fastener("M8", 25000));
  const JointSettingRecord listed = load_joint_setting(id);
  // The page counts no results at this point.
  ASSERT_EQ(fastener_usage(id).results, 0);
  execute_statement("insert into joint_data (serno,time,settings_id,sequence_id) values (1,2," + std::to_string(id) +
                    ",1)");
  // The delete finds the new result again inside its transaction, so the row is marked rather than
  // removed.
  EXPECT_EQ(delete_joint_setting(listed).row, StoredRow::as_loaded);
  EXPECT_EQ(sql("select deleted from joint_setting"), "true");
}

}  // namespace
