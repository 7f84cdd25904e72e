#include "rules/build_description.h"

#include "build_host.h"

namespace {

// Clang's version text names the compiler itself, GCC's is the bare number.
#if defined(__clang__) || !defined(__GNUC__)
constexpr const char compiler[] = __VERSION__;
#else
constexpr const char compiler[] = "gcc " __VERSION__;
#endif

}  // namespace

std::string build_description() { return std::string("build on: ") + NORVANE_BUILD_HOST + ", " + compiler; }
