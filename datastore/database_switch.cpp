#include "datastore/database_switch.h"

#include "Misc/Check.h"
#include "SQLerror_sqlite.h"
#include "Transaction_sqlite.h"
#include "Hooks/dialog_hook.h"

ConnParams main_connection;
ConnParams i18n_connection;

namespace {
void close_connection() {
  if (db_connection) dbclose();
}
}  // namespace

void use_main_database() {
  close_connection();
  dbconnect(main_connection);
}

bool use_language_database(const std::string &file) {
  // Closing the connection would end a main-database transaction behind its owner's back.
  ADN_CHECK(open_transactions.empty());
  close_connection();
  if (!file.empty()) i18n_connection.dbase = file;
  try {
    dbconnect(i18n_connection);
    return true;
  } catch (const SQLerror_sqlite &e) {
    // The boxes run nested main loops: the idle handler must find the main database open.
    dbconnect(main_connection);
    show_error_box(i18n_connection.dbase);
    show_db_error_box(e);
  }
  return false;
}
