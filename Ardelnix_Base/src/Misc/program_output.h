#ifndef ARDELNIX_MISC_PROGRAM_OUTPUT_H
#define ARDELNIX_MISC_PROGRAM_OUTPUT_H

// The program's own diagnostic lines: those of the windows, the stores, the rules, the widgets and
// the framework, which the wrench's line repeats as it makes the window connect, lose the wrench,
// read it and fill its pages again. They reach standard output and error through one log of
// repeated lines (repeat_log.h), which draws on the program's budget with the device link's:
//
//   program_line(repeat_stream::output, "main load counter") << "main load counter:" << total;
//
// tells the line when the statement ends, under its kind: the first in full, the next ones counted;
// an empty one tells nothing. The key names the kind where the line holds a changing detail;
// without one, the line is its own.

#include "Misc/repeat_log.h"

#include <ostream>
#include <sstream>
#include <string>

// The log of the program's own lines, on the process's monotonic clock.
repeat_log *program_repeats();

class program_line {
public:
  program_line(repeat_stream stream, std::string key);
  explicit program_line(repeat_stream stream);
  ~program_line();
  program_line(const program_line &) = delete;
  program_line &operator=(const program_line &) = delete;

  template <class T> program_line &operator<<(const T &value) {
    text << value;
    return *this;
  }

private:
  repeat_stream stream;
  std::string key;  // empty: the line is its own
  std::ostringstream text;
};

// A stream for code that writes to an std::ostream (traces, the words of an export): each line
// written to it is told through the program's log when its line feed comes, under `key`, or as its
// own kind when the key is empty. What stands after the last line feed waits for the next.
std::ostream &program_stream(repeat_stream stream, const std::string &key = "");

// Each line of `text` (diagnostic lines of a rule, "label:values") told on its own, under its
// label: the line up to its first colon, the whole line when it has none.
void program_labelled_lines(repeat_stream stream, const std::string &text);

#endif
