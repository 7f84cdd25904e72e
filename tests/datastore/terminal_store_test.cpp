// A terminal read by its key, as the assembly page recognises it: registered, unregistered, and
// with its cell setting lost.

#include "datastore/terminal_store.h"

#include "datastore/infrastructure_test_db.h"

namespace {

class TerminalStoreTest : public PlantDb {};

TEST_F(TerminalStoreTest, AKeyReadsItsNameAndCellAnUnknownKeyReadsNothing) {
  execute_statement("insert into global_settings (userid,program,name,wert) values (0,'k2','terminal_name','Bench'),"
                    "  (1,'k3','terminal_name','a user''s own')");
  const struct {
    const char *key;
    const char *name;
    int cell;
  } rows[] = {
      {plant_terminal_key, "Line 3", 7},
      {"k2", "Bench", 0},  // no cell setting: the operator chooses per slot
      {"k3", "", 0},       // another user's setting registers nothing
      {"unknown", "", 0},
  };
  for (const auto &r : rows) {
    const TerminalSettings t = terminal_settings(r.key);
    EXPECT_EQ(t.key, r.key);
    EXPECT_EQ(t.name, r.name) << r.key;
    EXPECT_EQ(t.cell_id, r.cell) << r.key;
  }

  store_terminal_settings({"k4", "New", 5});
  const TerminalSettings stored = terminal_settings("k4");
  EXPECT_EQ(stored.name + "|" + std::to_string(stored.cell_id), "New|5");
}

}  // namespace
