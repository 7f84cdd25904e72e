/*
 * Runs SQL statements on db_connection and holds their result table for reading. A Query counts
 * the ? placeholders outside quoted literals, collects bound values in a ParamList and, once the
 * last one is in, writes each value's SQL text in place of its ? and runs the whole text through
 * sqlite3_get_table. The result code also goes to the shared last_sql_code, and the trace switch
 * read from SQLOPT decides whether statements, results and thrown errors are written to standard
 * error.
 */
#include "FetchIStream_common.h"

#include "Misc/program_output.h"
#include "dbconnect_shared.h"

#include <sqlite3.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

SqlOptions SqlOptions::from_env_value(const char *value) {
  SqlOptions o;
  // "-T" and "-C" are known switches that change nothing here.
  o.trace = value && std::strcmp(value, "-E") == 0;
  return o;
}

// Read once during static initialization, so the variable must be set before the program starts.
SqlOptions sql_options = SqlOptions::from_env_value(std::getenv("SQLOPT"));

void throw_sql_error(const SQLerror_sqlite &e) {
  if (sql_options.trace)
    program_line(repeat_stream::error) << e;
  throw e;
}

// Runs in the constructor; a text with placeholders never runs here and only reports from the
// destructor.
void execute_statement(const std::string &text) { Query q(text); }

std::string::size_type Query::next_placeholder(const std::string &text, std::string::size_type pos) {
  bool in_literal = false;
  for (std::string::size_type i = pos; i < text.size(); ++i) {
    switch (text[i]) {
    case '\'':
      // A doubled quote inside a literal toggles twice, so the scan stays inside the literal.
      in_literal = !in_literal;
      break;
    case '\\':
      ++i; // hides the next character, also at the very end
      break;
    case '?':
      if (!in_literal)
        return i;
      break;
    default:
      break;
    }
  }
  return std::string::npos;
}

Query::Query(const std::string &text) : text_(text), original_text_(text) {
  for (auto p = next_placeholder(text_, 0); p != std::string::npos; p = next_placeholder(text_, p + 1))
    ++placeholders_;
  // With zero placeholders the next call runs the statement at once.
  params_.SetNeeded(placeholders_);
  RunWhenBound();
}

Query::~Query() {
  // Still needing values means the statement never ran; this only reports, it does not throw from
  // the destructor.
  if (params_.Needed() != 0) {
    program_line(repeat_stream::error) << "The query " << original_text_ << " still needed " << params_.Needed()
                                       << " parameters on destruction and got never executed!";
    last_sql_code = -202;
  }
  if (result_)
    sqlite3_free_table(result_);
}

void Query::RunWhenBound() {
  // result_ is set only after a successful run, so a finished query never runs again when more
  // values are bound.
  if (params_.Needed() != 0 || result_)
    return;
  std::string out;
  std::string::size_type from = 0;
  size_t value = 0;
  // Scans the unchanged text_ while writing into a separate buffer, so a ? inside a substituted
  // value is never taken for a placeholder.
  for (auto p = next_placeholder(text_, 0); p != std::string::npos; p = next_placeholder(text_, p + 1)) {
    out.append(text_, from, p - from);
    out += params_.SqlText(value++);
    from = p + 1;
  }
  out.append(text_, from, std::string::npos);
  text_ = out;
  Run();
}

// A select finds rows; anything else reports the rows it changed.
static bool starts_with_select(const std::string &text) {
  return text.size() >= 6 && strncasecmp(text.c_str(), "select", 6) == 0;
}

void Query::Run() {
  if (sql_options.trace)
    program_line(repeat_stream::error) << "QUERY: " << text_;
  char **table = nullptr;
  int rows = 0, cols = 0;
  char *errmsg = nullptr;
  int rc;
  reopen_closed_connection();
  if (db_connection) {
    rc = sqlite3_get_table(db_connection, text_.c_str(), &table, &rows, &cols, &errmsg);
  } else {
    // SQLite would crash on a null handle; report it like any refused statement.
    rc = SQLITE_MISUSE;
    errmsg = sqlite3_mprintf("%s", "no database open");
  }
  // Each run overwrites last_sql_code for the whole program, not only this query's code_.
  code_ = last_sql_code = rc;
  // The message is copied before the SQLite buffer is freed, since the exception built below needs
  // it.
  const std::string message = errmsg ? errmsg : "";
  if (errmsg)
    sqlite3_free(errmsg);
  if (sql_options.trace)
    program_line(repeat_stream::error, "RESULT of " + text_)
        << "RESULT: " << rc << ":" << message << ", " << rows << "x" << cols;
  if (rc != SQLITE_OK) {
    if (table)
      sqlite3_free_table(table);
    throw SQLerror_sqlite(text_, rc, message);
  }
  result_ = table;
  lines_ = rows;
  columns_ = cols;
  if (rows == 0) {
    if (!starts_with_select(text_))
      lines_ = sqlite3_changes(db_connection);
    if (lines_ == 0)
      code_ = last_sql_code = 100;
  }
  // eof_ is true right away when nothing was found or changed.
  eof_ = lines_ == 0;
}

std::int64_t Query::LastInsertRowid() const {
  // Gives 0 without a connection instead of calling SQLite with a null handle.
  if (!db_connection)
    return 0;
  return sqlite3_last_insert_rowid(db_connection);
}
