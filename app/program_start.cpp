/*
 * Start-up steps run before any window exists: opening the main database, binding the message
 * catalogs, setting toolkit environment variables, rerouting the toolkit's log and print output
 * into the program's own streams, and choosing the interface language. open_main_database works on
 * the global main_connection. route_toolkit_messages installs the local handlers below as glib's
 * default log, print and printerr handlers.
 */
#include "app/program_start.h"

#include "Misc/program_output.h"
#include "SQLerror_sqlite.h"
#include "datastore/database_switch.h"
#include "datastore/program_languages.h"
#include "platform/environment.h"
#include "win32_utf8.h"

#include <glib.h>
#include <libintl.h>

#include <cstdlib>
#include <sstream>

namespace {
const char *const locale_directory = "share/locale";

// Levels are tested from most to least severe, so a value carrying several level bits gets the
// most severe name; anything without a listed bit prints as DEBUG.
const char *level_name(GLogLevelFlags level) {
  if (level & G_LOG_LEVEL_ERROR) return "ERROR";
  if (level & G_LOG_LEVEL_CRITICAL) return "CRITICAL";
  if (level & G_LOG_LEVEL_WARNING) return "WARNING";
  if (level & G_LOG_LEVEL_MESSAGE) return "Message";
  if (level & G_LOG_LEVEL_INFO) return "INFO";
  return "DEBUG";
}

void toolkit_message(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer) {
  const bool chatter = level & (G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
  // Info and debug messages are dropped unless G_MESSAGES_DEBUG is set, whatever its value; kept
  // ones go to standard output, and everything else goes to standard error.
  if (chatter && !std::getenv("G_MESSAGES_DEBUG")) return;
  const std::string line =
      (domain ? std::string(domain) + "-" : std::string()) + level_name(level) + " **: " + (message ? message : "");
  // The toolkit aborts after a fatal message: its line must not wait for a window's end.
  if (level & G_LOG_FLAG_FATAL) abort_with_line(line);
  program_line(chatter ? repeat_stream::output : repeat_stream::error) << line;
}

void toolkit_print(const gchar *text) { program_stream(repeat_stream::output) << text; }
void toolkit_printerr(const gchar *text) { program_stream(repeat_stream::error) << text; }
}  // namespace

std::string open_main_database(const std::string &file) {
  main_connection.dbase = file;
  try {
    dbconnect(main_connection);
    // An empty string signals success; only a failure produces text for the caller to print.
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

void route_toolkit_messages() {
  g_log_set_default_handler(toolkit_message, nullptr);
  g_set_print_handler(toolkit_print);
  g_set_printerr_handler(toolkit_printerr);
}

void apply_program_language() {
  init_languages();
  // The default language is applied first, so an empty stored setting still leaves a language in
  // force.
  set_ui_language(default_language);
  const std::string setting = program_language_setting();
  if (setting.empty()) {
    program_line(repeat_stream::output) << "lang setting empty:";
    return;
  }
  const std::string language = applied_language(setting);
  set_ui_language(language);
  program_line(repeat_stream::output) << "set lang to:" << language;
}
