/*
 * Fills the lists of program languages from the language database, maps the locale's language part
 * to a program code, and keeps the user's choice in a per-user setting. applied_language resolves
 * "syslanguage" through the default_language that init_languages sets. Each database read switches
 * the connection to the language database and then back to the main one. That switch back happens
 * before any error is shown or returned.
 */
#include "datastore/program_languages.h"

#include "Misc/program_output.h"
#include "FetchIStream_common.h"
#include "Global_Settings.h"
#include "datastore/database_switch.h"
#include "Hooks/dialog_hook.h"
#include "datastore/language_store.h"
#include "datastore/user_record.h"
#include "platform/environment.h"
#include "Hooks/i18n.h"

#include <clocale>
#include <optional>
#include <sstream>

std::map<std::string, std::string> program_languages;
std::map<std::string, std::string> locale_languages;
const char *const system_language_key = "syslanguage";

namespace {
const char *const settings_program = "corvanteril";
const char *const settings_name = "lang";
}  // namespace

std::string messages_locale_name() {
  const char *name = std::setlocale(LC_MESSAGES, nullptr);
  return name ? name : "";
}

bool init_languages() {
  const std::string name = messages_locale_name();
  // The name read before this switch is the one passed on to the fill.
  if (name == "C" || name == "POSIX") std::setlocale(LC_MESSAGES, "C.UTF-8");
  return init_languages(name);
}

bool init_languages(const std::string &locale_name) {
  program_languages.clear();
  locale_languages.clear();
  // For example, "de_DE.UTF-8" gives "de", and a name without "_" is kept whole.
  default_language = locale_name.substr(0, locale_name.find('_'));
  program_line(repeat_stream::output) << "get LOCALE:" << locale_name;
  if (!use_language_database(language_database_file)) return true;
  std::optional<SQLerror_sqlite> error;
  try {
    Query q("select lower(lkz),lang,coalesce(win32_map,'') from language order by lang");
    Query_Row row;
    while ((q >> row).good()) {
      std::string code, name, windows_name;
      row.read_or_default(code, std::string());
      // A row without a name is no known language; NULLs sort first, and reading one would end the list.
      if (code.empty() || row.getIndicator() == -1) continue;
      row >> name >> windows_name;
      program_line(repeat_stream::output) << "system languages:" << code;
      // A code without a locale mapping is logged but not offered.
      if (windows_name.empty()) continue;
      locale_languages[windows_name] = code;
      program_languages[code] = name;
    }
    auto mapped = locale_languages.find(default_language);
    // For example, "de" found as a win32_map value gives that row's code; a part that no row maps
    // clears default_language.
    default_language = mapped == locale_languages.end() ? std::string() : mapped->second;
    program_languages[system_language_key] =
        std::string(norvane_tr("System default")) + " (" + locale_name + ":" + default_language + ")";
  } catch (const SQLerror_sqlite &e) {
    // The error is only kept here, so that use_main_database runs first, whatever happened.
    error = e;
  }
  use_main_database();
  if (error) {
    show_db_error_box(*error);
    return false;
  }
  return true;
}

std::string program_language_setting() {
  return Global_Settings(get_current_user_id(), settings_program, settings_name).value();
}

ProgramLanguageChoice program_language_choice(const std::string &setting) {
  if (setting.empty()) return {system_language_key, false, ""};
  return {setting, true, applied_language(setting)};
}

// For example, "syslanguage" with default_language "de" gives "de", while "fr" stays "fr".
std::string applied_language(const std::string &code) { return code == system_language_key ? default_language : code; }

void program_language_chosen(void *parent, const std::string &code) {
  Global_Settings::save_value(get_current_user_id(), settings_program, settings_name, code);
  set_ui_language(applied_language(code));
  show_message(parent, norvane_tr("Please restart the program due to changed language"), dialog_info);
  program_line(repeat_stream::output) << "set lang to :" << code;
}

bool is_known_language(const std::string &code) {
  if (!use_language_database(language_database_file)) return false;
  bool known = false;
  std::optional<SQLerror_sqlite> error;
  try {
    // The code must match exactly and is bound as a parameter; any returned row means the language
    // is known.
    Query q("select lkz from language where lang is not null and lkz=?");
    q << code;
    Query_Row row;
    known = (q >> row).good();
  } catch (const SQLerror_sqlite &e) {
    error = e;
  }
  // The connection goes back to the main database before returning or logging, whatever the
  // outcome.
  use_main_database();
  if (!error) return known;
  // The import goes on, taking the language as unknown; the list fill after it shows the error.
  program_line(repeat_stream::output, "is_known_language") << "is_known_language " << code << ": " << *error;
  return false;
}
