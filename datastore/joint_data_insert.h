#ifndef NORVANE_DATASTORE_JOINT_DATA_INSERT_H
#define NORVANE_DATASTORE_JOINT_DATA_INSERT_H

// One insert of table `joint_data`, prepared once and run for every result of a read with its
// values bound. The import stores thousands of rows in one transaction; compiling the statement
// anew for each would cost many times the insert itself.

#include <cstdint>

struct sqlite3_stmt;

class JointDataInsert {
public:
  // Prepares the statement on db_connection. Throws SQLerror_sqlite.
  JointDataInsert();
  ~JointDataInsert();
  JointDataInsert(const JointDataInsert &) = delete;
  JointDataInsert &operator=(const JointDataInsert &) = delete;

  // One row, not deleted, of no assembly object; a `slot_id` of 0 is stored as NULL. Throws
  // SQLerror_sqlite (SQLite's code and message) when the row is refused.
  void insert(uint32_t serno, int64_t time, int32_t max_torque, int32_t max_angle, int64_t sequence_id,
              int64_t settings_id, int64_t slot_id);

private:
  sqlite3_stmt *statement_ = nullptr;
};

#endif
