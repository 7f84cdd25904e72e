#include "ParamList.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"
#include "auto_conversion.h"


ParamList &ParamList::push(const std::string &text, int type_code, bool is_null) {
  if (needed_ == 0)
    throw_sql_error(SQLerror_sqlite("", -201, "too many arguments"));
  texts_.push_back(text);
  type_codes_.push_back(type_code);
  is_null_.push_back(is_null);
  --needed_;
  return *this;
}

ParamList &ParamList::add(const std::string &text, int type_code) { return push(text, type_code, false); }

ParamList &ParamList::add_null(int type_code) { return push("NULL", type_code, true); }

ParamList &ParamList::append(const ParamList &other) {
  for (size_t i = 0; i < other.size(); ++i) {
    if (other.IsNull(i))
      add_null(other.TypeCode(i));
    else
      add(other.Text(i), other.TypeCode(i));
  }
  return *this;
}

ParamList &ParamList::operator<<(int v) { return add(int_text(v), 23); }

ParamList &ParamList::operator<<(std::int64_t v) { return add(int64_text(v), 20); }

ParamList &ParamList::operator<<(unsigned long v) { return add(ulonglong_text(v), 23); }

ParamList &ParamList::operator<<(double v) { return add(double_text(v), 700); }

// A quote becomes the four characters \047, which SQLite keeps as they are: it can never end the
// literal, and stored texts depend on this form.
ParamList &ParamList::operator<<(const std::string &v) {
  std::string text;
  text.reserve(v.size());
  for (char c : v) {
    if (c == '\'')
      text += "\\047";
    else
      text += c;
  }
  return add(text, 25);
}

// Whether a value of the PostgreSQL type goes between quotes; -1 for a type not known here.
static int quoted(int type_code) {
  switch (type_code) {
  case 16:   // boolean
  case 20:   // int8
  case 23:   // int4
  case 700:  // float4
  case 701:  // float8
  case 1700: // numeric
    return 0;
  case 18:   // char
  case 25:   // text
  case 1082: // date
  case 1184: // timestamptz
  case 1186: // interval
    return 1;
  default:
    return -1;
  }
}

std::string ParamList::SqlText(size_t i) const {
  if (is_null_[i])
    return "null";
  int q = quoted(type_codes_[i]);
  if (q < 0)
    program_line(repeat_stream::error, "Oid is unknown") << "Oid " << type_codes_[i] << " is unknown";
  if (q != 0)
    return "'" + texts_[i] + "'";
  return texts_[i];
}
