/*
 * Hands out the rows of a query's flat result array and reads their cells in order. Query::NextRow
 * points a Query_Row at one row of result_, whose row 0 holds the column names. Each operator>>
 * then reads through cell_to_read, which checks the row, bounds and nulls, throws SQLerror_sqlite
 * with the layer's codes, and moves the row's column cursor. check_eol confirms that every column
 * was read.
 */
#include "FetchIStream_common.h"

#include "Misc/program_output.h"
#include "auto_conversion.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>

// ---- handing out rows ----

void Query::NextRow(Query_Row &row) & {
  // Any nonzero count of values still to bind stops the row here with -202.
  if (params_.Needed() != 0)
    throw_sql_error(SQLerror_sqlite(original_text_, -202, "to few input parameter"));
  if (!eof_ && next_line_ < lines_) {
    // With 3 columns, the first data row (next_line_ 0) starts at result_ + 3, past the names.
    row = Query_Row(result_ + (next_line_ + 1) * columns_, columns_, next_line_); // row 0: column names
    ++next_line_;
  } else {
    eof_ = true;
    row = Query_Row();
  }
}

Query_Row &Query::NextRow() & {
  NextRow(current_row_);
  return current_row_;
}

void Query::ThrowOnBad() const {
  if (!eof_)
    return;
  SQLerror_sqlite::test("ThrowOnBad", 0);
  throw_sql_error(SQLerror_sqlite("ThrowOnBad", -1, "unspecific bad result"));
}

Query_Row &Query::FetchOne() & {
  ThrowOnBad();
  NextRow(current_row_);
  // Reading a second row is the check: it must reach the end, else the result held more than one
  // row.
  Query_Row second;
  NextRow(second);
  if (!eof_)
    throw_sql_error(SQLerror_sqlite("FetchOne", -2, "more than one result"));
  return current_row_;
}

// ---- reading columns ----

int Query_Row::getIndicator() const {
  if (next_column_ >= columns_)
    throw_sql_error(SQLerror_sqlite("Query_Row::getIndicator", -241, "reading beyond line end"));
  // A null cell pointer is SQL NULL and gives -1, else 0; the cursor does not move.
  return cells_[next_column_] ? 0 : -1;
}

const char *Query_Row::cell_to_read() {
  if (!cells_)
    throw_sql_error(SQLerror_sqlite("operator>>", -240, "no result to fetch from (left?)"));
  if (next_column_ >= columns_)
    throw_sql_error(SQLerror_sqlite("operator>>", -241, "reading beyond line end"));
  const char *cell = cells_[next_column_];
  if (!cell)
    throw_sql_error(SQLerror_sqlite("operator>>", -209, "missing indicator"));
  if (sql_options.trace)
    program_line(repeat_stream::error) << "FIS result[" << line_ << "," << next_column_ << "]=" << cell;
  // The cursor moves only after every check has passed, so a read that throws leaves it on the
  // same column.
  ++next_column_;
  return cell;
}

Query_Row &Query_Row::operator>>(std::string &v) {
  v = cell_to_read();
  return *this;
}

// strtoul as it behaves with a 32-bit unsigned long: the magnitude clamps to 4294967295, a minus
// sign negates modulo 2^32.
static uint32_t text_to_uint32(const char *text) {
  while (std::isspace(static_cast<unsigned char>(*text)))
    ++text;
  bool negative = false;
  if (*text == '+' || *text == '-')
    negative = *text++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*text))) // no blanks or second sign after the sign
    return 0;
  unsigned long magnitude = std::strtoul(text, nullptr, 10);
  if (magnitude > UINT32_MAX)
    return UINT32_MAX;
  uint32_t m = static_cast<uint32_t>(magnitude);
  // Example: "-1" reads 1, negated to 4294967295; "12ab" reads 12; "- 5" was already stopped above
  // as 0.
  return negative ? static_cast<uint32_t>(0u - m) : m;
}

Query_Row &Query_Row::operator>>(int &v) {
  v = int_from_text(cell_to_read());
  return *this;
}

Query_Row &Query_Row::operator>>(std::int64_t &v) {
  v = int64_from_text(cell_to_read());
  return *this;
}

Query_Row &Query_Row::operator>>(unsigned &v) {
  v = text_to_uint32(cell_to_read());
  return *this;
}

Query_Row &Query_Row::operator>>(double &v) {
  v = double_from_text(cell_to_read());
  return *this;
}

Query_Row &Query_Row::operator>>(float &v) {
  v = static_cast<float>(double_from_text(cell_to_read()));
  return *this;
}

void check_eol(const Query_Row &row, const std::string &context) {
  if (!row.has_cells())
    throw_sql_error(SQLerror_sqlite(context, -240, "no result to fetch from"));
  // Reading past the end already throws -241 in cell_to_read; here, fewer reads than columns throw
  // -202.
  if (row.next_column() < row.columns())
    throw_sql_error(SQLerror_sqlite(context, -202, "too few arguments"));
}
