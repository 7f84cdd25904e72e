/*
 * Prepares one insert into joint_data when the object is made and reruns it for each row, binding
 * fresh values every time. The constructor must succeed before insert can be called, and the
 * statement lives until the destructor finalizes it. Each failure goes through refused, which
 * stores SQLite's code in last_sql_code, writes a trace line when tracing is on, and throws. A
 * successful insert sets last_sql_code back to 0.
 */
#include "datastore/joint_data_insert.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"
#include "SQLerror_sqlite.h"
#include "dbconnect_shared.h"

#include <sqlite3.h>


namespace {

const char insert_text[] =
    "insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,assembly_object,slot_id,"
    "deleted) values (?,?,?,?,?,?,NULL,?,'false')";

// Never returns: the code is recorded and the throw carries the statement text, SQLite's code and
// its message.
[[noreturn]] void refused(int rc, const std::string &message) {
  last_sql_code = rc;
  if (sql_options.trace)
    program_line(repeat_stream::error, std::string("RESULT of ") + insert_text) << "RESULT: " << rc << ":" << message;
  throw SQLerror_sqlite(insert_text, rc, message);
}

}  // namespace

JointDataInsert::JointDataInsert() {
  reopen_closed_connection();
  // SQLite would crash on a null handle; report it like any refused statement.
  if (!db_connection) refused(SQLITE_MISUSE, "no database open");
  // Length -1 makes SQLite read the text up to its terminating zero.
  const int rc = sqlite3_prepare_v2(db_connection, insert_text, -1, &statement_, nullptr);
  if (rc != SQLITE_OK) refused(rc, sqlite3_errmsg(db_connection));
}

JointDataInsert::~JointDataInsert() { sqlite3_finalize(statement_); }

void JointDataInsert::insert(uint32_t serno, int64_t time, int32_t max_torque, int32_t max_angle, int64_t sequence_id,
                             int64_t settings_id, int64_t slot_id) {
  // Resets any previous run so the statement can step again; bindings not replaced below would
  // keep their old values, which is why all seven are bound each time.
  sqlite3_reset(statement_);
  // Bound as 64 bits so a serial number above INT32_MAX stays positive; 3000000000 through
  // sqlite3_bind_int would wrap negative.
  sqlite3_bind_int64(statement_, 1, serno);
  sqlite3_bind_int64(statement_, 2, time);
  sqlite3_bind_int(statement_, 3, max_torque);
  sqlite3_bind_int(statement_, 4, max_angle);
  sqlite3_bind_int64(statement_, 5, sequence_id);
  sqlite3_bind_int64(statement_, 6, settings_id);
  if (slot_id != 0)
    sqlite3_bind_int64(statement_, 7, slot_id);
  else
    sqlite3_bind_null(statement_, 7);
  if (sql_options.trace)
    program_line(repeat_stream::error) << "QUERY: " << insert_text << " <- " << serno << "," << time << ","
                                       << max_torque << "," << max_angle << "," << sequence_id << "," << settings_id
                                       << "," << slot_id;
  const int rc = sqlite3_step(statement_);
  if (rc != SQLITE_DONE) {
    // The message is copied before the reset so that it is the step's message, whatever the reset
    // leaves in the connection.
    const std::string message = sqlite3_errmsg(db_connection);
    sqlite3_reset(statement_);
    refused(rc, message);
  }
  last_sql_code = 0;
}
