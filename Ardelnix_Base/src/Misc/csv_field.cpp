#include "Misc/csv_field.h"

// A field is quoted only when it holds the separator, a quote, CR or LF: a"b,c with ',' gives
// "a""b,c".
std::string csv_field(const std::string &text, char separator) {
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(special) == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}
