// Dates and points in time as statement values and result columns.
#include "FetchIStream_common.h"
#include "Misc/Datum.h"
#include "Zeitpunkt_new.h"

namespace {
const int date_type_code = 1082;
const int timestamp_type_code = 1184;

// NULL leaves the column stepped over and the value at its default; else the column's text.
bool read_text_or_null(Query_Row &r, std::string &text) {
  if (r.getIndicator() == -1) {
    r.skip();
    return false;
  }
  r >> text;
  return true;
}
} // namespace

ParamList &operator<<(ParamList &p, const Ardelnix::Datum &d) {
  if (!d.is_valid()) return p.add_null(date_type_code);
  return p.add(d.iso_text(), date_type_code);
}

Query_Row &operator>>(Query_Row &r, Ardelnix::Datum &d) {
  std::string text;
  d = read_text_or_null(r, text) ? Ardelnix::Datum::from_sql_text(text.c_str()) : Ardelnix::Datum();
  return r;
}

ParamList &operator<<(ParamList &p, const Zeitpunkt_new &t) {
  if (!t.valid()) return p.add_null(timestamp_type_code);
  return p.add(t.sql_text(), timestamp_type_code);
}

Query_Row &operator>>(Query_Row &r, Zeitpunkt_new &t) {
  std::string text;
  t = read_text_or_null(r, text) ? Zeitpunkt_new(text.c_str()) : Zeitpunkt_new();
  return r;
}
