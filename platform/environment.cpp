#include "platform/environment.h"

#include "Misc/Check.h"

#include <cstdlib>

// glibc's count of catalog changes: gettext keeps the translations it looked up until it changes.
extern "C" int _nl_msg_cat_cntr;

std::string default_language = "de";

void set_env(const std::string &name, const std::string &value, bool replace) {
  // Callers pass fixed names; a name setenv refuses is a fault of the program.
  ADN_CHECK(!name.empty() && name.find('=') == std::string::npos);
  ADN_CHECK(setenv(name.c_str(), value.c_str(), replace ? 1 : 0) == 0);
}

void set_ui_language(const std::string &language) {
  set_env("LANGUAGE", language, true);
  ++_nl_msg_cat_cntr;
}
