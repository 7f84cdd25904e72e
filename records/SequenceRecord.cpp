/*
 * Strips a typed name down to the bytes allowed_in_name accepts, erasing each other byte in place.
 */
#include "records/SequenceRecord.h"

#include "Misc/program_output.h"


namespace {
bool allowed_in_name(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '(' ||
         c == ')' || c == '.' || c == '_';
}
}  // namespace

std::string filter_name(std::string name) {
  std::string::size_type i = 0;
  // i advances only past a kept byte, so after an erase the following byte is checked at the same
  // index; "a€b" becomes "ab".
  while (i < name.size()) {
    if (allowed_in_name(static_cast<unsigned char>(name[i]))) {
      ++i;
      continue;
    }
    program_line(repeat_stream::output) << "vor erase " << name;
    name.erase(i, 1);
    program_line(repeat_stream::output) << "nach erase " << name;
  }
  return name;
}
