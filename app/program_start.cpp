#include "app/program_start.h"

#include "SQLerror_sqlite.h"
#include "datastore/database_switch.h"
#include "datastore/program_languages.h"
#include "platform/environment.h"
#include "win32_utf8.h"

#include <libintl.h>

#include <iostream>
#include <sstream>

namespace {
const char *const locale_directory = "share/locale";
}

std::string open_main_database(const std::string &file) {
  main_connection.dbase = file;
  try {
    dbconnect(main_connection);
    return "";
  } catch (const SQLerror_sqlite &e) {
    std::ostringstream line;
    line << "SQLerror:" << file << ":" << e;
    return line.str();
  }
}

void bind_text_domains() {
  bind_base_catalog(locale_directory);
  for (const char *domain : {"Ardelnix_Widgets", "norvane"}) {
    bindtextdomain(domain, locale_directory);
    bind_textdomain_codeset(domain, "UTF-8");
  }
  textdomain("norvane");
}

void set_toolkit_environment() {
  set_env("GTK2_RC_FILES", "./gtk-2.0/NorvaneGtk.rc", false);
  set_env("GTK_PATH", "./gtk-2.0/", false);
}

void apply_program_language() {
  init_languages();
  set_ui_language(default_language);
  const std::string setting = program_language_setting();
  if (setting.empty()) {
    std::cout << "lang setting empty:" << std::endl;
    return;
  }
  const std::string language = applied_language(setting);
  set_ui_language(language);
  std::cout << "set lang to:" << language << std::endl;
}
