#ifndef NORVANE_DATASTORE_DATABASE_SWITCH_H
#define NORVANE_DATASTORE_DATABASE_SWITCH_H

// The one SQLite connection of the process is either on the main database or, for the moments the
// language code needs it, on the language database.

#include "dbconnect_shared.h"

#include <string>

// Parameters of the two databases; the program start sets the main one's file.
extern ConnParams main_connection;
extern ConnParams i18n_connection;

// Closes the connection (if one is open) and opens the main database. When that fails, no
// connection is left open and the next statement opens the main database before it runs: its
// caller gets the error of that opening, if it fails again.
void use_main_database();

// Closes the connection and opens the language database `file` (empty: the one used last). When it
// cannot be opened, opens the main database again (as use_main_database), then shows an error box
// with its path and the database error box and returns false. A missing file is not created: the
// main database is opened again and one box, the first time only, says where it was looked for.
// Must not be called while a transaction is open (a check failure).
bool use_language_database(const std::string &file);

#endif
