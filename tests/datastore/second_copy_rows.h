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

}  // namespace second_copy

#endif
