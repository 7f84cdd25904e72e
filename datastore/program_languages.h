#ifndef NORVANE_DATASTORE_PROGRAM_LANGUAGES_H
#define NORVANE_DATASTORE_PROGRAM_LANGUAGES_H

// The program's own language: the languages the language database offers, what "System default"
// stands for, and the user's choice kept in the setting ("corvanteril", "lang") of the current user.

#include <map>
#include <string>

// Program language code → the name shown, in byte order of the code. Besides the languages
// whose win32_map is not empty, "syslanguage" → "System default (<locale>:<default_language>)".
extern std::map<std::string, std::string> program_languages;
// The locale's language part (win32_map) → the program language code.
extern std::map<std::string, std::string> locale_languages;

// "syslanguage": the setting's value and the list's key for "System default".
extern const char *const system_language_key;

// The name of the messages locale; never the composite text LC_ALL gives when categories differ.
std::string messages_locale_name();

// Reads the messages locale and fills the lists from the language database (below). Under a "C" or
// "POSIX" messages locale, LC_MESSAGES alone then becomes "C.UTF-8": gettext ignores LANGUAGE
// under C, and a chosen language must still work.
bool init_languages();
// The same for a locale name given (tests). default_language becomes the name's part in front of
// the first "_", then the code the table maps it to (empty when none does). A language database
// that cannot be opened leaves both lists empty and returns true; a database error is shown once
// the connection is back on the main database, and gives false. Rows without a name are skipped.
bool init_languages(const std::string &locale_name);

// The stored choice: a code, "syslanguage", or empty for the system default.
std::string program_language_setting();

// What the list fill makes of the stored choice: the entry to activate and, unless the setting is
// empty (start-up applied default_language already), the language to apply.
struct ProgramLanguageChoice {
  std::string active_key;
  bool apply = false;
  std::string language;
};
ProgramLanguageChoice program_language_choice(const std::string &setting);

// The language a code stands for: default_language for "syslanguage", else the code.
std::string applied_language(const std::string &code);

// The user chose `code` in the list: stores it, applies it, asks for a restart (a box belonging to
// `parent`, the main window) and writes "set lang to :" with the code.
void program_language_chosen(void *parent, const std::string &code);

// Whether the language table has a named row with exactly this code. Never throws: a database
// error leaves the connection on the main database, writes a line and answers false.
bool is_known_language(const std::string &code);

#endif
