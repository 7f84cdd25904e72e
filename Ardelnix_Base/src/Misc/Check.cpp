/*
 * Builds the ADN_CHECK failure message in the form file:line: function: Assertion `expr' failed.
 * and hands it to abort_with_line.
 */
#include "Misc/Check.h"

#include "Misc/repeat_log.h"

#include <string>

namespace Ardelnix {

void check_failed(const char *expression, const char *file, int line, const char *function) {
  abort_with_line(std::string(file) + ":" + std::to_string(line) + ": " + function + ": Assertion `" + expression +
                  "' failed.");
}

}  // namespace Ardelnix
