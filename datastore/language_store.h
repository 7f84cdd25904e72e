#ifndef NORVANE_DATASTORE_LANGUAGE_STORE_H
#define NORVANE_DATASTORE_LANGUAGE_STORE_H

// The wrench languages the user can choose and the block store the conversation uploads from: the
// list is filled from the language database, a choice builds that language's block aside, and only
// a whole block enters the store. The conversation's host answers its language questions from here.

#include "datastore/builtin_language.h"
#include "datastore/language_block.h"
#include "devicelink/CorvanHost.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

// The language database, in the working directory unless a test points elsewhere.
extern std::string language_database_file;

// "DE", the language of the built-in block: always listed.
constexpr uint16_t builtin_language_key = CorvanHost::language_builtin;
// "--": no language, offered when the wrench's own is unknown; it builds nothing.
constexpr uint16_t language_none_key = CorvanHost::language_none;

struct LanguageStore {
  // Key → the code shown, in the order of the combo box. Rebuilt by each fill.
  std::map<uint16_t, std::string> wrench_languages;
  // Key → the language's number, its position in the language table ordered by name. Never
  // cleared: a fill only adds or overwrites.
  std::map<uint16_t, int> wrench_language_index;

  std::array<uint8_t, 8> language_header{};
  std::array<uint8_t, language_data_capacity> language_data;  // 0xFF behind the length
  uint32_t language_data_length = builtin_language_length;
  // Set while "DE" stands for the built-in block: the language database could not be read.
  bool builtin_flag = false;
  // The letters of the last whole build since the last fill; 0 when there is none.
  uint16_t built_key = 0;

  LanguageStore() { language_data.fill(0xFF); }

  // The wrench half of the list fill: "--" when asked, "DE", then every row of the language table
  // with a proper code, numbered by name. Sets the built-in flag when the table cannot be read
  // (a database error is shown once the connection is back on the main database).
  void fill_wrench_languages(bool with_none);
  // The last step of every fill: the data become 0xFF, the length and header stay; nothing built
  // before counts any more.
  void clear_language_data();

  // The code listed under `key`; empty when there is no entry (never adds one).
  std::string wrench_language_code(uint16_t key) const;

  // Builds the block of the language listed under `key` into the store. Nothing for no entry, for
  // "--", and for "DE" while the built-in flag is set. A language that cannot be built leaves the
  // store's bytes as they were but offers nothing; the error is shown once the connection is back
  // on the main database.
  void build_language_block(uint16_t key);

  // What the conversation's host gives it. The store's block only after a whole build since the
  // last fill whose letters are `active_key`; otherwise nothing, so nothing is uploaded.
  CorvanHost::LanguageBlock built_language_block(uint16_t active_key) const;
  // The built-in block; the store's length becomes its 9556, so the store holds no whole block
  // of its own any more.
  CorvanHost::LanguageBlock builtin_language_block();
  bool builtin_language_selected() const { return builtin_flag; }
  // The number's low byte, 0 for a key without one; the code shown, empty without an entry.
  uint8_t language_byte(uint16_t key) const;
  std::string language_name(uint16_t key) const;
};

// The one store of the process.
extern LanguageStore language_store;

#endif
