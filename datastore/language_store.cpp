/*
 * Keeps the wrench languages listed in the language database and one language block built from it.
 * fill_wrench_languages and build_language_block each switch to the language database, read it,
 * switch back to the main database and only then show any error. fill_wrench_languages must run
 * first, because build_language_block looks the code up in wrench_languages. built_key records
 * which language the stored bytes belong to, and built_language_block hands the block out only for
 * that key.
 */
#include "datastore/language_store.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"
#include "Misc/TextComposition.h"
#include "datastore/database_switch.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"

#include <algorithm>
#include <optional>

std::string language_database_file = "norvane_i18n.db";
LanguageStore language_store;


void LanguageStore::fill_wrench_languages(bool with_none) {
  wrench_languages.clear();
  if (with_none) wrench_languages[language_none_key] = "--";
  wrench_languages[builtin_language_key] = language_code(builtin_language_key);
  // Without the language database only the built-in entry, plus "--" when asked for, is listed.
  if (!use_language_database(language_database_file)) {
    builtin_flag = true;
    return;
  }
  builtin_flag = false;
  std::optional<SQLerror_sqlite> error;
  try {
    Query q("select lkz from language order by lang");
    Query_Row row;
    // The number also advances for rows skipped below, so it is the row's position in lang order:
    // if the second row is refused, the third still gets 2.
    for (int number = 0; (q >> row).good(); ++number) {
      std::string code;
      row.read_or_default(code, std::string());
      // The code names tables: anything but two capital letters would change the SQL.
      if (!is_language_code(code)) continue;
      const uint16_t key = language_key(code);
      wrench_languages[key] = code;
      program_line(repeat_stream::output) << "device languages:" << code << " numbered wirh:" << number;
      wrench_language_index[key] = number;
    }
  } catch (const SQLerror_sqlite &e) {
    // Kept rather than shown here, so the main database is back in use before the box appears.
    error = e;
    builtin_flag = true;
  }
  use_main_database();
  if (error) show_db_error_box(*error);
}

void LanguageStore::clear_language_data() {
  language_data.fill(0xFF);
  built_key = 0;
}

std::string LanguageStore::wrench_language_code(uint16_t key) const {
  auto entry = wrench_languages.find(key);
  return entry == wrench_languages.end() ? std::string() : entry->second;
}

void LanguageStore::build_language_block(uint16_t key) {
  const std::string code = wrench_language_code(key);
  // An unknown key or the no-language key leaves the previous build in place.
  if (code.empty() || key == language_none_key) return;
  if (code == language_code(builtin_language_key) && builtin_flag) return;
  // Until this build is whole the store offers nothing: its bytes are not of the chosen language.
  built_key = 0;
  // With no database, built_key stays 0 and nothing is offered.
  if (!use_language_database(language_database_file)) return;
  std::optional<LanguageBlockImage> block;
  std::optional<SQLerror_sqlite> error;
  std::string refusal;
  try {
    block.emplace(read_language_block(code));
  } catch (const SQLerror_sqlite &e) {
    error = e;
  } catch (const LanguageRefused &e) {
    refusal = e.what();
  }
  use_main_database();
  if (error) {
    show_db_error_box(*error);
  } else if (!block) {
    show_error_box(
        TextComposition(norvane_tr("The wrench language %1 cannot be used: %2")).arg(code).arg(refusal).str());
  } else {
    language_header = block->header;
    language_data = block->data;
    language_data_length = block->length;
    built_key = key;
  }
}

CorvanHost::LanguageBlock LanguageStore::built_language_block(uint16_t active_key) const {
  // A key of 0 is never served, and a build for another language is not served either.
  if (built_key == 0 || built_key != active_key) return {};
  CorvanHost::LanguageBlock block;
  block.header = language_header;
  // Only the bytes that were laid out are copied, without the 0xFF padding behind them.
  block.data.assign(language_data.begin(), language_data.begin() + language_data_length);
  return block;
}

CorvanHost::LanguageBlock LanguageStore::builtin_language_block() {
  language_data_length = builtin_language_length;
  // The stored build no longer counts, so built_language_block returns nothing until the next
  // build.
  built_key = 0;
  CorvanHost::LanguageBlock block;
  block.header = builtin_language_header;
  block.data.assign(builtin_language_data, builtin_language_data + builtin_language_length);
  return block;
}

uint8_t LanguageStore::language_byte(uint16_t key) const {
  auto entry = wrench_language_index.find(key);
  // Only the low 8 bits of the index are used: 300 gives 44. A key that is not listed gives 0.
  return entry == wrench_language_index.end() ? 0 : uint8_t(entry->second & 0xFF);
}

std::string LanguageStore::language_name(uint16_t key) const { return wrench_language_code(key); }
