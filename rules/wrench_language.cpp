/*
 * Offers to give the wrench the program language. Both entry points need a nonzero key from
 * program_language_key before they ask. Only on a yes do they pass the key to the caller's choose
 * callback and return true. check_new_wrench first records the wrench and asks only when
 * record_wrench answers true and the wrench's letters differ from the program code.
 */
#include "rules/wrench_language.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "SQLerror_sqlite.h"
#include "datastore/language_block.h"
#include "datastore/language_store.h"
#include "datastore/program_languages.h"
#include "datastore/wrench_devices.h"

#include <cctype>

std::string letters_code(uint16_t letters) {
  // The low byte comes first: 0x4544 gives "DE", since 'D' is 0x44 and 'E' is 0x45.
  return {static_cast<char>(letters & 0xFF), static_cast<char>(letters >> 8)};
}

uint16_t program_language_key(const std::string &program_code) {
  const std::string code = applied_language(program_code);
  // Only two letters name a wrench language; anything else would index past an empty code or
  // choose an entry that is not there, and the upload would repeat its error at every idle step.
  if (code.size() != 2 || !std::islower(static_cast<unsigned char>(code[0])) ||
      !std::islower(static_cast<unsigned char>(code[1])))
    return 0;
  std::string upper = code;
  for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The key comes from the upper-case code, so "de" becomes "DE". The store must list a wrench
  // code for that key, or 0 is returned.
  const uint16_t key = language_key(upper);
  return language_store.wrench_language_code(key).empty() ? 0 : key;
}

bool shows_program_language(const std::string &program_code, uint16_t letters) {
  std::string lower = letters_code(letters);
  // The letters are lower-cased and compared with the whole applied code, so a code that is not
  // two letters long never matches.
  for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return applied_language(program_code) == lower;
}

bool check_new_wrench(void *parent, const ConnectedWrench &wrench, const std::string &program_code,
                      const ChooseWrenchLanguage &choose) {
  try {
    // Recording comes first, so a wrench is recorded even when its language already matches.
    if (!record_wrench(wrench.serial, wrench.name)) return false;
  } catch (const SQLerror_sqlite &e) {
    show_db_error_box(e);
    return false;
  }
  if (shows_program_language(program_code, wrench.letters)) return false;
  const uint16_t key = program_language_key(program_code);
  if (!key) return false;
  if (!ask_question(parent, norvane_tr("New wrench with different language settings connected.\n"
                                       "Do you want to set the program language as wrench language now ?")))
    return false;
  choose(key);
  // Choosing the entry that is already active builds nothing.
  language_store.build_language_block(key);
  return true;
}

bool ask_invalid_language(void *parent, const std::string &program_code, const ChooseWrenchLanguage &choose) {
  const uint16_t key = program_language_key(program_code);
  if (!key) return false;
  if (!ask_question(parent, norvane_tr("The wrench has an unsupported or invalid language data.\n"
                                       "Do you want to set the program language as wrench language now ?")))
    return false;
  choose(key);
  language_store.builtin_flag = true;
  return true;
}
