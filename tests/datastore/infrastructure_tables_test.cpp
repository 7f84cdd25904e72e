// The infrastructure tables as the project's script makes them, checked with the sqlite3 tool: the
// serial keeps integer affinity through the change statement, a slot starts at local time, the
// tables stay out of the schema version, nothing stops a wrench from being deleted, and the names
// the program reads without coalesce refuse NULL.

#include "datastore/infrastructure_test_db.h"

#include "FetchIStream_common.h"
#include "datastore/db_schema.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <regex>

namespace {

// Adds cli_read_script, which runs the project's script through the sqlite3 tool and returns the
// tool's output.
class InfrastructureTables : public InfrastructureTablesDb {
 protected:
  // The script applied by the tool, as the build applies it to the run directory's database.
  std::string cli_read_script() { return cli(".read " + infrastructure_script_path()); }
};

TEST_F(InfrastructureTables, TheWrenchSerialStaysAnIntegerThroughTheChangeStatement) {
  // SetUp has already run the script, so this is its second application. Empty output means no
  // error, so the script must run again without failing.
  EXPECT_EQ(cli_read_script(), "");  // a second application changes nothing and says nothing
  Query("insert into p_infr_wrench (wrench,serno,cell_id) values (?,?,?)") << "Q87-200" << 204511 << 1;
  // trim turns the bound " 204512 " into the text "204512". The column's integer affinity stores
  // it back as an integer, which the typeof check proves.
  Query("update p_infr_wrench set wrench=trim(?), serno=trim(?), cell_id=? where id=?")
      << " Q87-200 " << " 204512 " << 2 << 1;
  EXPECT_EQ(sql("select typeof(serno), serno=204512, wrench from p_infr_wrench"), "integer|1|Q87-200");
}

TEST_F(InfrastructureTables, ANewSlotStartsAtLocalTimeInTheFormOfFinished) {
  // In this zone local time never equals UTC, so a started column filled in UTC would fail the
  // five-second check.
  ASSERT_STREQ(std::getenv("TZ"), "Europe/Berlin");
  Query("insert into p_infr_slot (proc_id,serno,op_ident,terminal,state,serialnumber,ordernumber) values "
        "(?,?,?,?,?,?,?)")
      << 1 << 204512 << "" << "00:0c:29:3e:5a:c1" << 2 << ParamList::null(25) << ParamList::null(25);
  const std::time_t now = std::time(nullptr);
  const std::string started = sql("select started from p_infr_slot");
  ASSERT_TRUE(std::regex_match(started, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << started;
  std::tm local{};
  ASSERT_NE(strptime(started.c_str(), "%Y-%m-%d %H:%M:%S", &local), nullptr);
  // The value -1 lets mktime decide whether daylight saving applies to the parsed time.
  local.tm_isdst = -1;
  EXPECT_LE(std::abs(std::difftime(std::mktime(&local), now)), 5.0) << started << " is not the local time";
  Query("update p_infr_slot set state=?,finished=datetime('now','localtime') where id=? ") << 4 << 1;
  // finished>=started compares text, which orders correctly because both columns share the
  // YYYY-MM-DD HH:MM:SS form. The empty op_ident reads back empty, and the NULL serial number
  // stays NULL.
  EXPECT_EQ(sql("select finished>=started, op_ident, serialnumber is null from p_infr_slot"), "1||1");
}

TEST_F(InfrastructureTables, TheSchemaVersionIsTheSameWithAndWithoutThemAndTheirIndexes) {
  // The digest is taken with the tables present. After they are dropped, re-created by the script,
  // and joined by an extra index and trigger, it must stay the same each time.
  const std::string with = schema_digest();
  for (const char *table : {"p_infr_cell", "p_infr_wrench", "p_infr_process_step", "p_infr_slot"})
    execute_statement(std::string("drop table ") + table);
  EXPECT_EQ(schema_digest(), with);
  execute_statement(infrastructure_script());
  execute_statement("create index p_infr_slot_terminal on p_infr_slot (terminal);"
                    "create trigger p_infr_cell_touch after insert on p_infr_cell begin select 1; end;");
  EXPECT_EQ(schema_digest(), with);
}

TEST_F(InfrastructureTables, ADatabaseOfOnlyTheseTablesCountsAsEmpty) {
  dbclose();
  // Removing the file makes the tool's run of the script create a fresh database that holds only
  // these tables.
  std::filesystem::remove(path);
  EXPECT_EQ(cli_read_script(), "");
  dbconnect(ConnParams("", path));
  // The digest equals the expected constant even though the file holds the four tables that the
  // next check counts.
  EXPECT_EQ(bytes_to_hex(schema_digest()), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(sql("select count(*) from sqlite_master where type='table' and name like 'p\\_infr\\_%' escape '\\'"), "4");
}

class PlantTables : public PlantDb {};

TEST_F(PlantTables, AWrenchAndAStepStayDeletableWhileOthersNameThem) {
  // Foreign keys are off on this connection, so the deletes below run although a step, a slot and
  // results still name the rows.
  EXPECT_EQ(Query("pragma foreign_keys").FetchOne<int>(), 0);
  Query("delete from p_infr_wrench where id=?") << 1;
  Query("delete from p_infr_process_step where id=?") << 1;
  EXPECT_EQ(sql("select count(*) from p_infr_wrench where id=1"), "0");
  // Only step 2 remains, and it still names wrench 2.
  EXPECT_EQ(sql("select inf_id from p_infr_process_step"), "2");
  EXPECT_EQ(sql("select count(*) from p_infr_slot where proc_id=1"), "1");
  EXPECT_EQ(sql("select count(slot_id) from joint_data where slot_id=1"), "3");
}

TEST_F(PlantTables, TheColumnsReadWithoutCoalesceRefuseNull) {
  const char *refused[] = {
      "insert into p_infr_cell (name) values (NULL)",
      "insert into p_infr_wrench (wrench,serno,cell_id) values ('Q87',NULL,1)",
      "insert into p_infr_process_step (step,seq_id,inf_id) values ('x',1,NULL)",
      "insert into p_infr_slot (proc_id,serno) values (1,NULL)",
  };
  // Each statement runs through the tool, whose output must report a NOT NULL failure.
  for (const char *statement : refused)
    EXPECT_NE(cli(statement).find("NOT NULL constraint failed"), std::string::npos) << statement;
  // The slot's operator, serial number and order number may be NULL.
  EXPECT_EQ(cli("insert into p_infr_slot (proc_id,serno,op_ident,serialnumber,ordernumber) values (1,5,NULL,NULL,NULL)"),
            "");
  // None of the refused inserts added a cell, so the plant's seven cells remain.
  EXPECT_EQ(count("p_infr_cell"), 7);
}

}  // namespace
