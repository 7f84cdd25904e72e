#include "datastore/database_switch.h"

#include "Misc/program_output.h"
#include "Misc/Check.h"
#include "SQLerror_sqlite.h"
#include "Transaction_sqlite.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"

#include <filesystem>
#include <set>

ConnParams main_connection;
ConnParams i18n_connection;

namespace {
void close_connection() {
  if (db_connection) dbclose();
}

// An error here would leave through whatever switched languages, however little that caller has to
// do with the main database, and leave every later statement without a connection. The statement
// that next needs the database opens it again instead, and its caller's box tells what stops it.
void open_main_database() {
  try {
    dbconnect(main_connection);
    set_connection_reopening(nullptr);
  } catch (const SQLerror_sqlite &e) {
    program_line(repeat_stream::output, "the main database could not be opened again:")
        << "the main database could not be opened again: " << e;
    set_connection_reopening([] {
      dbconnect(main_connection);
      set_connection_reopening(nullptr);
    });
  }
}
}  // namespace

void use_main_database() {
  close_connection();
  open_main_database();
}

bool use_language_database(const std::string &file) {
  // Closing the connection would end a main-database transaction behind its owner's back.
  ADN_CHECK(open_transactions.empty());
  close_connection();
  if (!file.empty()) i18n_connection.dbase = file;
  // Opening creates a missing file: started from another folder, the program would leave an empty
  // language database there and report a missing table.
  std::error_code error;
  if (!std::filesystem::is_regular_file(i18n_connection.dbase, error)) {
    open_main_database();
    const std::filesystem::path looked_for = std::filesystem::absolute(i18n_connection.dbase, error);
    // Said once: every language step of the run looks for the file again.
    static std::set<std::string> reported;
    if (reported.insert(looked_for.string()).second)
      show_error_box(compose_text(norvane_tr("The language database %1 was not found in the folder %2.\n"
                                             "Norvane is started from its own folder."),
                                  looked_for.filename().string(), looked_for.parent_path().string()));
    return false;
  }
  try {
    dbconnect(i18n_connection);
    return true;
  } catch (const SQLerror_sqlite &e) {
    // The boxes run nested main loops: the idle handler must find the main database open.
    open_main_database();
    show_error_box(i18n_connection.dbase);
    show_db_error_box(e);
  }
  return false;
}
