// Norvane: chooses and opens the database, records the user, opens the main window in the usage
// mode its program path asks for, and runs until the window is closed. Started in its run
// directory, which holds the databases, share/locale and gtk-2.0.

#include "SQLerror_sqlite.h"
#include "Misc/program_output.h"
#include "app/corvanteril.h"
#include "app/dialog_answer.h"
#include "app/main_window/main_corvan.h"
#include "rules/main_window_rules.h"
#include "app/program_errors.h"
#include "app/program_start.h"
#include "rules/usage_mode.h"
#include "datastore/database_choice.h"
#include "datastore/database_switch.h"
#include "datastore/user_record.h"
#include "dbconnect_shared.h"
#include "widgets/toolkit_text.h"

#include <gtkmm/main.h>


int main(int argc, char **argv) {
  const std::string error = open_main_database(choose_database_file());
  if (!error.empty()) {
    program_line(repeat_stream::output) << error;
    return 1;
  }
  const UserRecord user = record_user();
  bind_text_domains();
  set_toolkit_environment();
  route_toolkit_messages();
  Gtk::Main kit(argc, argv);
  install_dialog_boxes();
  install_exception_handler();
  try {
    apply_program_language();
  } catch (const SQLerror_sqlite &e) {
    show_error_box(main_connection.dbase);
    show_db_error_box(e);
    return 1;
  }
  const UsageMode mode = usage_mode_from_path(argv[0]);
  // A first start found no users table: the user is recorded once the schema is there, so what
  // is saved in this run is found by later ones.
  main_window = new main_corvan(mode, [user] {
    if (user == UserRecord::no_users_table) record_user();
  });
  show_title(*main_window, window_title());
  main_window->show_database_path(main_connection.dbase);
  Gtk::Main::run(*main_window);
  delete main_window;
  main_window = nullptr;
  if (db_connection) dbclose();
  return 0;
}
