#ifndef NORVANE_PLATFORM_ENVIRONMENT_H
#define NORVANE_PLATFORM_ENVIRONMENT_H

// The process environment and the program language that gettext reads from it.

#include <string>

// Language code of the system, "de" until the language start-up reads it from the locale.
extern std::string default_language;

// Sets an environment variable for the rest of the process's life; with `replace` false a value that
// is already set stays (a user's own GTK2_RC_FILES, for example).
void set_env(const std::string &name, const std::string &value, bool replace);

// Makes `language` the one gettext translates into from now on (LANGUAGE). Texts already shown keep
// their language.
void set_ui_language(const std::string &language);

#endif
