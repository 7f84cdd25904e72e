#ifndef NORVANE_TESTS_DATASTORE_SECOND_COPY_ROWS_H
#define NORVANE_TESTS_DATASTORE_SECOND_COPY_ROWS_H

// A small library and what a second copy of the program on the same database does to it, as the
// sqlite3 tool's scripts: it deletes a row as this program deletes, and its next new row takes the
// freed id (the highest one).

namespace second_copy {

// Fasteners M8 (1) and M10 (2), sequences "Base" (1: M8, M10) and "Wheel hub" (2: M8, M8).
inline const char *library() {
  return "delete from sequence_joints; delete from sequence; delete from joint_data; delete from joint_setting;"
         "insert into joint_setting (id,name,unit,method,torque,attention,deleted) values "
         "(1,'M8',0,1,25.0,80,'false'), (2,'M10',0,1,40.0,80,'false');"
         "insert into sequence (id,name,deleted) values (1,'Base','false'), (2,'Wheel hub','false');"
         "insert into sequence_joints values (1,0,1), (1,1,2), (2,0,1), (2,1,1)";
}

// "Wheel hub" gives way to "Axle B" of three steps.
inline const char *replaces_wheel_hub() {
  return "delete from sequence_joints where sequence=2; delete from sequence where id=2;"
         "insert into sequence (name,deleted) values ('Axle B','false');"
         "insert into sequence_joints values (2,0,1), (2,1,2), (2,2,1)";
}

// M10 gives way to "M16 B" at 120 N·m.
inline const char *replaces_m10() {
  return "delete from sequence_joints where joint=2; delete from joint_setting where id=2;"
         "insert into joint_setting (name,unit,method,torque,attention,deleted) values ('M16 B',0,1,120.0,80,'false')";
}

// The same by a program that leaves the steps of the fastener it deletes.
inline const char *replaces_m10_keeping_steps() {
  return "delete from joint_setting where id=2;"
         "insert into joint_setting (name,unit,method,torque,attention,deleted) values ('M16 B',0,1,120.0,80,'false')";
}

// --- The plant's lists (datastore/infrastructure_test_db.h): results, placed wrenches, process steps
// and terminals.

// Empties what the plant's rows fill, so that they can be stored again.
inline const char *plant_emptied() {
  return "delete from joint_data; delete from p_infr_wrench; delete from p_infr_process_step; delete from p_infr_slot;"
         "delete from p_infr_cell; delete from devices; delete from sequence_joints; delete from sequence;"
         "delete from joint_setting; delete from global_settings where program='00:0c:29:3e:5a:c1'";
}

// Results 5 and 6 of wrench 204513 beside the plant's 1 to 4.
inline const char *plant_results() {
  return "insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values "
         "(5,204513,1767603660,4470,0,2,2,'false'), (6,204513,1767603720,4490,0,2,2,'false')";
}

// Results 5 and 6 deleted; a wrench's five results read in, which take ids 5 to 9.
inline const char *reimports_results() {
  return "delete from joint_data where id in (5,6);"
         "insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values "
         "(204512,1767690000,2000,0,1,1,'false'), (204512,1767690060,2010,0,1,1,'false'),"
         "(204512,1767690120,4500,0,1,2,'false'), (204512,1767690180,2020,0,1,1,'false'),"
         "(204512,1767690240,1980,0,1,1,'false')";
}

// Placed wrench 2 (Q87-50 in "Paint shop") gives way to a Q87-300 in "Cellar", which takes id 2.
inline const char *replaces_wrench_2() {
  return "delete from p_infr_wrench where id=2;"
         "insert into p_infr_wrench (wrench,serno,cell_id) values ('Q87-300',300100,3)";
}

// Process step 2 ("Fit doors") gives way to "Fit hoods", which takes id 2.
inline const char *replaces_step_2() {
  return "delete from p_infr_process_step where id=2;"
         "insert into p_infr_process_step (step,seq_id,inf_id) values ('Fit hoods',1,1)";
}

// The plant's terminal deleted, as the setup page deletes it.
inline const char *deletes_terminal() {
  return "delete from global_settings where userid=0 and program='00:0c:29:3e:5a:c1'";
}

// The same, and the PC registered again under another name, its cell chosen per slot.
inline const char *registers_terminal_anew() {
  return "delete from global_settings where userid=0 and program='00:0c:29:3e:5a:c1';"
         "insert into global_settings (userid,program,name,wert) values "
         "(0,'00:0c:29:3e:5a:c1','terminal_name','Bench 9'), (0,'00:0c:29:3e:5a:c1','cell_selection','0')";
}

// --- What a form's field showed of a row whose id a write takes: the plant's rows and "Sigma" (3), the
// highest sequence, used by no step. Each field's row is replaced under its id (deleted, and a new one
// takes the freed id), changed in place, or deleted.

inline const char *plant_sigma() {
  return "insert into sequence (id,name,deleted) values (3,'Sigma','false');"
         "insert into sequence_joints (sequence,_order,joint) values (3,0,1)";
}

// Sigma gives way to "Tau" of two steps.
inline const char *replaces_sigma() {
  return "delete from sequence_joints where sequence=3; delete from sequence where id=3;"
         "insert into sequence (name,deleted) values ('Tau','false');"
         "insert into sequence_joints values (3,0,2), (3,1,2)";
}
inline const char *renames_sigma() { return "update sequence set name='Sigma 2' where id=3"; }
inline const char *deletes_sigma() { return "delete from sequence_joints where sequence=3; delete from sequence where id=3"; }
// As the program deletes a sequence that has results: the row stays, marked deleted.
inline const char *marks_sigma_deleted() { return "update sequence set deleted='true' where id=3"; }

// Placed wrench 2 ("Paint shop", 204513) gives way to a wrench of serial 999 in "Assembly".
inline const char *replaces_wrench_2_by_999() {
  return "delete from p_infr_wrench where id=2;"
         "insert into p_infr_wrench (wrench,serno,cell_id) values ('Q87-50',999,1)";
}
inline const char *gives_wrench_2_serial_999() { return "update p_infr_wrench set serno=999 where id=2"; }
inline const char *deletes_wrench_2() { return "delete from p_infr_wrench where id=2"; }

// Cell 7 ("Paint shop", the highest) gives way to "Loading bay".
inline const char *replaces_cell_7() {
  return "delete from p_infr_cell where id=7; insert into p_infr_cell (name) values ('Loading bay')";
}
inline const char *renames_cell_7() { return "update p_infr_cell set name='Loading bay' where id=7"; }
inline const char *deletes_cell_7() { return "delete from p_infr_cell where id=7"; }

// Process step 2 ("Fit doors", sequence "Doors") set to run "Wheels".
inline const char *gives_step_2_wheels() { return "update p_infr_process_step set seq_id=1 where id=2"; }
inline const char *deletes_step_2() { return "delete from p_infr_process_step where id=2"; }

// The library with "Crank" (3: M10), the highest, listed between "Base" and "Wheel hub".
inline const char *library_crank() {
  return "insert into sequence (id,name,deleted) values (3,'Crank','false'); insert into sequence_joints values (3,0,2)";
}
// Crank gives way to "Axle C" of two steps; is renamed; is deleted.
inline const char *replaces_crank() {
  return "delete from sequence_joints where sequence=3; delete from sequence where id=3;"
         "insert into sequence (name,deleted) values ('Axle C','false'); insert into sequence_joints values (3,0,1), (3,1,2)";
}
inline const char *renames_crank() { return "update sequence set name='Crank B' where id=3"; }
inline const char *deletes_crank() { return "delete from sequence_joints where sequence=3; delete from sequence where id=3"; }

}  // namespace second_copy

#endif
