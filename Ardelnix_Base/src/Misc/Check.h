#ifndef ARDELNIX_MISC_CHECK_H
#define ARDELNIX_MISC_CHECK_H

// The project's assertion: stays in every build type (it does not look at NDEBUG).
// A failure prints the expression text, file and line on standard error and aborts.
#define ADN_CHECK(expr) \
  ((expr) ? static_cast<void>(0) : ::Ardelnix::check_failed(#expr, __FILE__, __LINE__, __func__))

namespace Ardelnix {
[[noreturn]] void check_failed(const char *expression, const char *file, int line, const char *function);
}

#endif
