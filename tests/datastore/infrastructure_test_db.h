#ifndef NORVANE_TESTS_DATASTORE_INFRASTRUCTURE_TEST_DB_H
#define NORVANE_TESTS_DATASTORE_INFRASTRUCTURE_TEST_DB_H

// The infrastructure tables from the project's script (data/sql/infrastructure_tables.sql) on a
// temporary database of the current schema, and a small plant in them: cells, wrenches placed in
// them, process steps over sequences with steps, the wrenches in `devices`, a finished and a running
// slot, results tagged with the finished one and one untagged, and a registered terminal.

#include "datastore/store_test_db.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string infrastructure_script_path() {
  const char *source = std::getenv("NORVANE_SOURCE_DIR");
  return std::string(source ? source : ".") + "/data/sql/infrastructure_tables.sql";
}

inline std::string infrastructure_script() {
  std::ifstream in(infrastructure_script_path());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The registered terminal of the plant: its key, name and fixed cell (7, "Paint shop").
inline const char *const plant_terminal_key = "00:0c:29:3e:5a:c1";

// Cells in the order of their trimmed lower-case names: Assembly, bench, Ce Line, Cell 2, Cellar,
// " Dock" (a leading blank from an outside edit), Paint shop; ids 1 to 7.
inline const char *const plant_rows =
    "insert into p_infr_cell (id,name) values (1,'Assembly'),(2,'bench'),(3,'Cellar'),(4,'Cell 2'),"
    "  (5,'Ce Line'),(6,' Dock'),(7,'Paint shop');"
    "insert into joint_setting (id,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,"
    "  extension,name,joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted)"
    "  values (1,0,0,0,20,0,1,1,80,0,'M6',0,0,0,0,'false'),(2,0,0,0,45,0,2,2,80,0,'M8',0,0,0,0,'false');"
    "insert into sequence (id,name,deleted) values (1,'Wheels','false'),(2,'Doors','false');"
    "insert into sequence_joints (sequence,_order,joint) values (1,0,1),(1,1,1),(1,2,2),(2,0,2);"
    "insert into devices (serno,date,type) values (204512,'2026-01-05','Q87-200'),(204513,'2026-01-05','Q87-50');"
    "insert into p_infr_wrench (id,wrench,serno,cell_id) values (1,'Q87-200',204512,1),(2,'Q87-50',204513,7);"
    "insert into p_infr_process_step (id,step,seq_id,inf_id) values (1,'Mount wheels',1,1),(2,'Fit doors',2,2);"
    "insert into p_infr_slot (id,proc_id,serno,op_ident,terminal,state,serialnumber,ordernumber,started,finished)"
    "  values (1,1,204512,'anna','00:0c:29:3e:5a:c1',3,'SN-1','ORD-1','2026-01-05 08:00:00','2026-01-05 08:10:00'),"
    "  (2,2,204513,'','00:0c:29:3e:5a:c1',2,NULL,NULL,'2026-01-05 09:00:00',NULL);"
    "insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted,slot_id)"
    "  values (1,204512,1767600060,2010,0,1,1,'false',1),(2,204512,1767600120,1990,0,1,1,'false',1),"
    "  (3,204512,1767600180,4520,0,1,2,'false',1),(4,204513,1767603600,4480,0,2,2,'false',NULL);";
// The registered terminal's settings rows.
inline const char *const plant_terminal_rows =
    "insert into global_settings (userid,program,name,wert) values"
    "  (0,'00:0c:29:3e:5a:c1','terminal_name','Line 3'),(0,'00:0c:29:3e:5a:c1','cell_selection','7');";

// A database of the current schema with the infrastructure tables, empty.
class InfrastructureTablesDb : public StoreTestDb {
 protected:
  void SetUp() override {
    StoreTestDb::SetUp();
    execute_statement(infrastructure_script());
  }
};

// The same holding the plant.
class PlantDb : public InfrastructureTablesDb {
 protected:
  void SetUp() override {
    InfrastructureTablesDb::SetUp();
    execute_statement(plant_rows);
    execute_statement(plant_terminal_rows);
  }
};

#endif
