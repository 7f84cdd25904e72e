/*
 * Builds the database layer's exception and checks last_sql_code. test and warn share accepted(),
 * where 0 or the accepted code passes; otherwise test throws, and warn writes one line through
 * program_line, formatted by operator<<.
 */
#include "SQLerror_sqlite.h"

#include "Misc/program_output.h"

#include <iostream>

int last_sql_code = 0;

SQLerror_sqlite::SQLerror_sqlite(const std::string &context, int code, const std::string &message)
    : context_(context), code_(code), message_(message) {}

SQLerror_sqlite::~SQLerror_sqlite() = default;

const char *SQLerror_sqlite::what() const noexcept { return "SQLerror"; }

static bool accepted(int accepted_code) { return last_sql_code == 0 || last_sql_code == accepted_code; }

void SQLerror_sqlite::test(const std::string &context, int accepted_code) {
  if (!accepted(accepted_code))
    throw SQLerror_sqlite(context, last_sql_code, "?");
}

void SQLerror_sqlite::warn(const std::string &context, int accepted_code) {
  if (!accepted(accepted_code))
    program_line(repeat_stream::error) << SQLerror_sqlite(context, last_sql_code, "?");
}

std::ostream &operator<<(std::ostream &o, const SQLerror_sqlite &e) {
  o << e.Context();
  if (e.Code() != 0)
    o << ": " << e.Code() << " " << e.Message();
  return o;
}
