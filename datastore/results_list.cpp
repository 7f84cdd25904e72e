#include "datastore/results_list.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"
#include "SQLerror_sqlite.h"
#include "dbconnect_shared.h"
#include "datastore/row_columns.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <utility>

// Left joins: a result whose fastener or sequence another program removed is still listed, with
// empty names, so that it is seen, exported and can be deleted.
const char results_list_query[] =
    "select jd.id,serno,time,max_torque,max_angle,seq.name,st.name,st.torque,st.angle,st.unit,st.method,"
    "st.tolerance_fun,st.tol_lower,st.tol_upper,st.attention,st.extension,jd.time,st.joining_torque,"
    "st.tolerance_fun_angle,st.tol_lower_angle,st.tol_upper_angle, trim(ao.ident)from joint_data jd left join "
    "joint_setting as st on (st.id=jd.settings_id) left join sequence as seq on (seq.id=jd.sequence_id) left join "
    "assembly_object as ao on (ao.id=jd.assembly_object)";

namespace {

// The statement run directly on the connection: the list reads a hundred thousand rows, and the
// query layer's text table would cost more than the scan.
class Statement {
 public:
  explicit Statement(const std::string &text) : text_(text) {
    reopen_closed_connection();
    if (!db_connection) fail(SQLITE_MISUSE, "no database open");
    const int rc = sqlite3_prepare_v2(db_connection, text.c_str(), -1, &statement_, nullptr);
    if (rc != SQLITE_OK) fail(rc, sqlite3_errmsg(db_connection));
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;

  sqlite3_stmt *get() const { return statement_; }
  // True while rows come; false at the end. Throws on an error.
  bool step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail(rc, sqlite3_errmsg(db_connection));
    last_sql_code = 0;
    return false;
  }
  [[noreturn]] void fail(int rc, const std::string &message) {
    last_sql_code = rc;
    if (sql_options.trace)
      program_line(repeat_stream::error, "RESULT of " + text_) << "RESULT: " << rc << ":" << message;
    throw SQLerror_sqlite(text_, rc, message);
  }

 private:
  std::string text_;
  sqlite3_stmt *statement_ = nullptr;
};

std::string text_at(sqlite3_stmt *s, int column) {
  const unsigned char *t = sqlite3_column_text(s, column);
  return t ? std::string(reinterpret_cast<const char *>(t), size_t(sqlite3_column_bytes(s, column))) : std::string();
}

// A text or blob in a number column read as the fastener's reader reads it (stored_real): no number
// is NaN, never 0.
bool holds_text(sqlite3_stmt *s, int column) {
  const int type = sqlite3_column_type(s, column);
  return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

double real_at(sqlite3_stmt *s, int column) {
  if (holds_text(s, column)) return stored_real(reinterpret_cast<const char *>(sqlite3_column_text(s, column)));
  return sqlite3_column_double(s, column);
}

// The fastener's codes as the fastener's reader reads them: clamped to 32 bits (stored_code).
int int_at(sqlite3_stmt *s, int column) {
  if (holds_text(s, column)) return stored_code(real_at(s, column));
  const sqlite3_int64 v = sqlite3_column_int64(s, column);
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return int(v);
}

// The cell's text as the query layer gets it (null for NULL), for the reading every list shares.
const char *cell_at(sqlite3_stmt *s, int column) {
  return reinterpret_cast<const char *>(sqlite3_column_text(s, column));
}

// The first second of a local date, or of the day after it; a date without a bound gives the
// widest range.
int64_t day_start(const Ardelnix::Datum &date, int day_after) {
  std::tm tm{};
  tm.tm_mday = date.day() + day_after;
  tm.tm_mon = date.month() - 1;
  tm.tm_year = date.year() - 1900;
  tm.tm_isdst = -1;
  return int64_t(std::mktime(&tm));
}

// Fastener columns 6 .. 20 of the statement into `c`, in the order read_joint_setting_columns
// knows. The name's buffer is reused: a run of rows of one fastener allocates nothing.
void read_setting_columns(sqlite3_stmt *s, JointSettingColumns &c) {
  c.torque = real_at(s, 7);
  c.angle = real_at(s, 8);
  c.unit = int_at(s, 9);
  c.method = int_at(s, 10);
  c.tolerance_fun = int_at(s, 11);
  c.tol_lower = real_at(s, 12);
  c.tol_upper = real_at(s, 13);
  c.attention = real_at(s, 14);
  c.extension = real_at(s, 15);
  const unsigned char *name = sqlite3_column_text(s, 6);
  c.name.assign(name ? reinterpret_cast<const char *>(name) : "", name ? size_t(sqlite3_column_bytes(s, 6)) : 0);
  c.joining_torque = real_at(s, 17);
  c.tolerance_fun_angle = int_at(s, 18);
  c.tol_lower_angle = real_at(s, 19);
  c.tol_upper_angle = real_at(s, 20);
}

bool same_columns(const JointSettingColumns &a, const JointSettingColumns &b) {
  return a.unit == b.unit && a.method == b.method && a.tolerance_fun == b.tolerance_fun && a.torque == b.torque &&
         a.angle == b.angle && a.tol_lower == b.tol_lower && a.tol_upper == b.tol_upper &&
         a.attention == b.attention && a.extension == b.extension && a.name == b.name &&
         a.joining_torque == b.joining_torque && a.tolerance_fun_angle == b.tolerance_fun_angle &&
         a.tol_lower_angle == b.tol_lower_angle && a.tol_upper_angle == b.tol_upper_angle;
}

}  // namespace

namespace {

// The list's statement, narrowed by `where` (bound by `bind`), row by row into `take`.
void read_results(const std::string &where, const std::function<void(sqlite3_stmt *)> &bind, const ResultDates &dates,
                  const std::function<void(JointResultRecord &&)> &take, const std::function<void()> &each_row) {
  const std::string text = results_list_query + where;
  Statement statement(text);
  sqlite3_stmt *s = statement.get();
  if (bind) bind(s);
  if (sql_options.trace) program_line(repeat_stream::error) << "QUERY: " << text;

  const bool from_set = dates.from.is_valid(), to_set = dates.to.is_valid();
  const int64_t first = from_set ? day_start(dates.from, 0) : std::numeric_limits<int64_t>::min();
  const int64_t end = to_set ? day_start(dates.to, 1) : std::numeric_limits<int64_t>::max();

  // Results come in runs of one fastener: its block is rebuilt once per run.
  JointSettingColumns columns, last_columns;
  JointSettingRecord last_setting;
  bool have_setting = false;
  while (statement.step()) {
    if (each_row) each_row();
    JointResultRecord r;
    read_result_values(cell_at(s, 1), cell_at(s, 16), cell_at(s, 3), cell_at(s, 4), r);
    // A time that cannot be shown lies within no dates.
    if ((from_set || to_set) && !r.shows(JointResultRecord::time_field)) continue;
    if (int64_t(r.time) < first || int64_t(r.time) >= end) continue;
    r.id = sqlite3_column_int64(s, 0);
    r.sequence_name = text_at(s, 5);
    read_setting_columns(s, columns);
    if (!have_setting || !same_columns(columns, last_columns)) {
      last_setting = joint_setting_from_columns(columns);
      std::swap(columns, last_columns);
      have_setting = true;
    }
    r.joint_setting = last_setting;
    r.tolerance_ok = in_tolerance(r.joint_setting.block, r.max_torque, r.angle());
    r.assembly_ident = text_at(s, 21);
    take(std::move(r));
  }
}

// The result as the list reads it now; none when the list would not show it.
std::optional<JointResultRecord> listed_result(int64_t id) {
  std::optional<JointResultRecord> found;
  read_results(" where jd.id=?", [id](sqlite3_stmt *s) { sqlite3_bind_int64(s, 1, id); }, {},
               [&found](JointResultRecord &&r) { found = std::move(r); }, nullptr);
  return found;
}

// What a row of the list shows: the result's serial, time and values, its fastener and sequence.
bool same_listing(const JointResultRecord &a, const JointResultRecord &b) {
  return a.id == b.id && a.unfit == b.unfit && a.serno == b.serno && a.time == b.time && a.max_torque == b.max_torque &&
         a.angle() == b.angle() && a.sequence_name == b.sequence_name && a.joint_setting.name == b.joint_setting.name &&
         a.joint_setting.block == b.joint_setting.block && a.assembly_ident == b.assembly_ident;
}

}  // namespace

void for_each_result(uint32_t serno, const ResultDates &dates, const std::function<void(JointResultRecord &&)> &take,
                     const std::function<void()> &each_row) {
  // Bound unsigned: serial numbers run to 4,294,967,295.
  read_results(serno ? " where jd.serno=? " : "",
               [serno](sqlite3_stmt *s) {
                 if (serno) sqlite3_bind_int64(s, 1, sqlite3_int64(serno));
               },
               dates, take, each_row);
}

std::vector<JointResultRecord> load_results(uint32_t serno, const ResultDates &dates,
                                            const std::function<void()> &each_row) {
  std::vector<JointResultRecord> records;
  for_each_result(serno, dates, [&records](JointResultRecord &&r) { records.push_back(std::move(r)); }, each_row);
  return records;
}

void check_results_query() { Statement statement(results_list_query); }

StoredRow delete_listed_results(const std::vector<JointResultRecord> &listed) {
  return act_on_listed_rows(
      [&listed] {
        for (const JointResultRecord &r : listed) {
          const StoredRow found = stored_as_listed(listed_result(r.id), r, same_listing);
          if (found != StoredRow::as_loaded) return found;
        }
        return StoredRow::as_loaded;
      },
      [&listed] {
        for (const JointResultRecord &r : listed) {
          Query q("delete from joint_data where id=?");
          q << r.id;
        }
      });
}
