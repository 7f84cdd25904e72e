#ifndef ARDELNIX_SQLERROR_SQLITE_H
#define ARDELNIX_SQLERROR_SQLITE_H

#include <exception>
#include <iosfwd>
#include <string>

// Code of the most recent statement run: SQLite's result code, 100 when the run found or changed
// nothing, -202 after a statement was dropped with values missing.
extern int last_sql_code;

// The one exception of the database layer: where it happened, a code and a message.
// Codes of the layer itself: 100 nothing found, -1 unspecific bad result, -2 more than one result,
// -201 too many arguments, -202 too few arguments, -209 missing indicator, -240 no result to fetch
// from, -241 reading beyond line end; positive codes other than 100 are SQLite's.
class SQLerror_sqlite : public std::exception {
public:
  SQLerror_sqlite(const std::string &context, int code, const std::string &message);
  ~SQLerror_sqlite() override;

  // Always "SQLerror", whatever the message; the details are in the accessors.
  const char *what() const noexcept override;

  const std::string &Context() const { return context_; }
  int Code() const { return code_; }
  const std::string &Message() const { return message_; }

  // Throws (context, last_sql_code, "?") unless last_sql_code is 0 or the accepted code.
  static void test(const std::string &context, int accepted_code = 0);
  // The same condition, but the error goes to standard error as one line instead.
  static void warn(const std::string &context, int accepted_code = 0);

private:
  std::string context_;
  int code_;
  std::string message_;
};

// "context" alone for code 0, else "context: code message"; no line end.
std::ostream &operator<<(std::ostream &o, const SQLerror_sqlite &e);

#endif
