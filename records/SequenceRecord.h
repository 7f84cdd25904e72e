#ifndef NORVANE_RECORDS_SEQUENCE_RECORD_H
#define NORVANE_RECORDS_SEQUENCE_RECORD_H

#include <cstdint>
#include <string>
#include <vector>

// One sequence as the wrench and the database exchange it. From the wrench the header bytes are
// the chunk's first four bytes and `steps` are indexes into the wrench's fastener list; from the
// database the header is 0 but for `position` (the id's low 8 bits, which the wrench needs),
// `steps` are fastener ids and `id` keeps the full sequence id (0 for a wrench sequence).
struct SequenceRecord {
  uint8_t tag = 0;
  uint8_t length = 0;
  uint8_t position = 0;
  uint8_t step_count = 0;
  std::string name;
  std::vector<int64_t> steps;
  uint8_t single_fastener = 0;  // 1: a single fastener put into the wrench as its own sequence
  int64_t id = 0;
};

// Keeps ASCII letters, digits, blank, "(", ")", "." and "_" of a typed name and drops every other
// byte (so a non-ASCII character goes whole). Each erasure is traced on standard output.
std::string filter_name(std::string name);

#endif
