#ifndef ARDELNIX_FETCHISTREAM_COMMON_H
#define ARDELNIX_FETCHISTREAM_COMMON_H

// The SQL statement layer: a statement with ? placeholders that runs on db_connection as soon as its
// last value is bound (at once when it has none), and its result read row by row, column by column.
//
//   Query q("select a,b from t where c=?");
//   q << 5;
//   Query_Row r;
//   while ((q >> r).good()) { int a; std::string b; r >> a >> b; }
//
// A Query_Row points into its Query's result table: the query must outlive every row taken from it
// (never keep the row of a temporary Query).

#include "ParamList.h"
#include "SQLerror_sqlite.h"

#include <cstdint>
#include <string>

// The trace switch, set before main from SQLOPT: only the exact value "-E" traces statements,
// results, column reads and thrown errors on standard error.
struct SqlOptions {
  bool trace = false;
  static SqlOptions from_env_value(const char *value);
};
extern SqlOptions sql_options;

// Throws a copy of the error, first writing it on standard error when tracing.
[[noreturn]] void throw_sql_error(const SQLerror_sqlite &e);

// Runs a statement text without placeholders; errors propagate.
void execute_statement(const std::string &text);

class Query_Row {
public:
  explicit Query_Row(const char *const *cells = nullptr, int columns = 0, int line = 0)
      : cells_(cells), columns_(columns), line_(line) {}

  // -1 when the next column is NULL, else 0; does not move on.
  int getIndicator() const;

  // The base reader; a NULL cell throws -209 unless getIndicator was asked first.
  Query_Row &operator>>(std::string &v);
  // Numbers read as the C library does (a text without digits gives 0, nothing is reported),
  // clamped to 32 bits; "." is the decimal point whatever the locale.
  Query_Row &operator>>(int &v);
  // The same at the width SQLite holds an integer, as row ids are held.
  Query_Row &operator>>(std::int64_t &v);
  Query_Row &operator>>(unsigned &v);
  Query_Row &operator>>(double &v);
  Query_Row &operator>>(float &v);

  // NULL gives the default and steps over the column; anything else is read with >>.
  template <class T> Query_Row &read_or_default(T &v, const T &deflt) {
    if (getIndicator() == -1) {
      v = deflt;
      ++next_column_;
      return *this;
    }
    return *this >> v;
  }

  // Steps over the next column without reading it (after getIndicator gave -1).
  void skip() { ++next_column_; }

  bool has_cells() const { return cells_ != nullptr; }
  int next_column() const { return next_column_; }
  int columns() const { return columns_; }
  int line() const { return line_; }

private:
  const char *cell_to_read();

  int next_column_ = 0;
  const char *const *cells_;
  int columns_;
  int line_;
};

// Throws unless every column of the row has been read: -240 on a row without cells, -202 "too few
// arguments" with columns left.
void check_eol(const Query_Row &row, const std::string &context);

class Query {
public:
  // Counts the placeholders; a text without any runs here and may throw.
  explicit Query(const std::string &text);
  ~Query();
  Query(const Query &) = delete;
  Query &operator=(const Query &) = delete;

  // Binds the next value (any type with a ParamList binder); the last one runs the statement.
  template <class T> Query &operator<<(const T &v) {
    params_ << v;
    RunWhenBound();
    return *this;
  }
  Query &add_null(int type_code) { return *this << ParamList::null(type_code); }

  // SQLite's result code after the run (0 success), 100 when nothing was found or changed,
  // -202 before the run.
  int Code() const { return code_; }
  // Rows found; for a statement that is not a select, the rows changed.
  int Lines() const { return lines_; }
  // Row id of the connection's most recent insert.
  std::int64_t LastInsertRowid() const;
  // The statement text; after the run, with the values written in.
  const std::string &Text() const { return text_; }

  // Hands out the next row; after the last one, sets end of data and hands out the empty row.
  // Rows are only handed out by a named query (&): the row of a temporary would dangle.
  void NextRow(Query_Row &row) &;
  Query_Row &NextRow() &;
  Query &operator>>(Query_Row &row) & {
    NextRow(row);
    return *this;
  }
  bool good() const { return !eof_; }

  // Exactly one row: 100 (or -1) when there is none, -2 when there is a second.
  Query_Row &FetchOne() &;
  template <class T> T FetchOne() {
    T v{};
    FetchOne(v);
    return v;
  }
  template <class T> void FetchOne(T &v) {
    ThrowOnBad();
    Query_Row &row = FetchOne();
    row >> v;
    check_eol(row, "check_eol");
  }
  // At end of data: throws (ThrowOnBad, last_sql_code, "?"), or -1 when last_sql_code is 0.
  void ThrowOnBad() const;

  // Position of the next ? outside a quoted literal from pos on, or std::string::npos.
  static std::string::size_type next_placeholder(const std::string &text, std::string::size_type pos);

private:
  void RunWhenBound();
  void Run();

  bool eof_ = true;
  int next_line_ = 0;
  char **result_ = nullptr;
  int columns_ = 0;
  std::string text_;
  std::string original_text_;
  ParamList params_;
  int placeholders_ = 0;
  Query_Row current_row_;
  int code_ = -202;
  int lines_ = 0;
};

#endif
