#include "Misc/Check.h"

#include <cstdio>
#include <cstdlib>

namespace Ardelnix {

void check_failed(const char *expression, const char *file, int line, const char *function) {
  std::fprintf(stderr, "%s:%d: %s: Assertion `%s' failed.\n", file, line, function, expression);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Ardelnix
