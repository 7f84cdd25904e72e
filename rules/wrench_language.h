#ifndef NORVANE_RULES_WRENCH_LANGUAGE_H
#define NORVANE_RULES_WRENCH_LANGUAGE_H

// The two offers to give a wrench the program language: to a wrench met for the first time that
// shows another language, and to one whose language the language database does not list. A yes
// makes the program language the wrench choice; the caller makes the result the pending upload.

#include <cstdint>
#include <functional>
#include <string>

// Makes `key` the active wrench language entry (the combo box's change handler builds its block).
using ChooseWrenchLanguage = std::function<void(uint16_t key)>;

// The connected wrench as the conversation knows it.
struct ConnectedWrench {
  uint32_t serial = 0;
  uint16_t letters = 0;  // first letter in the low byte
  std::string name;
};

// The program language's wrench entry: the code ("syslanguage" standing for default_language) in
// upper case when the wrench list has it; 0 when it has none, so that nothing is offered.
uint16_t program_language_key(const std::string &program_code);

// Whether the wrench shows the program language: the whole code against its letters in lower case.
bool shows_program_language(const std::string &program_code, uint16_t letters);

// The wrench has connected: it is recorded in `devices`; only a new one that shows another
// language than the program's is asked about (a box belonging to `parent`). On yes the program
// language is chosen and its block built once more, and true is returned. A database error is
// shown in its box and answers false, the connection back on the main database.
bool check_new_wrench(void *parent, const ConnectedWrench &wrench, const std::string &program_code,
                      const ChooseWrenchLanguage &choose);

// The wrench's language is not listed: asks whether it gets the program language; on yes that
// is chosen and the built-in flag set, so that German goes out as the built-in block.
bool ask_invalid_language(void *parent, const std::string &program_code, const ChooseWrenchLanguage &choose);

// The wrench's letters as a code ("DE").
std::string letters_code(uint16_t letters);

#endif
