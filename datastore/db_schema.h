#ifndef NORVANE_DATASTORE_DB_SCHEMA_H
#define NORVANE_DATASTORE_DB_SCHEMA_H

#include <functional>
#include <string>

// The main database carries no version number: its version is recognised by the MD5 of the schema
// text SQLite keeps. Every statement text below is therefore part of the file format.

// Version 1: five CREATE TABLE statements, each followed by ";". Run as one statement text.
extern const std::string base_schema_script;

// The upgrade steps; SQL errors propagate as SQLerror_sqlite.
void upgrade_schema_1_to_2();
void upgrade_schema_2_to_3();
void upgrade_schema_3_to_4();
void upgrade_schema_4_to_5();
void upgrade_schema_5_to_6();
void upgrade_schema_6_to_7();

// The 16 raw MD5 bytes of the schema text (infrastructure p_infr_* and ANALYZE tables left out);
// writes "md5 calculated to:<32 hex digits>\n" on standard output.
std::string schema_digest();
// Two lower-case hex digits per byte.
std::string bytes_to_hex(const std::string &bytes);

// Recognises, creates (after asking) or upgrades the schema of the open database inside one
// exclusive transaction, and tells whether the database is usable. `status_text` receives what the
// caller should report (it is not cleared first); `window` parents the boxes (the main window; may be null);
// `show_schema_id` sets the window's revision label (first 8 hex digits, or "empty").
// Database errors are shown in the database error box and give false, the file left as it was.
bool check_schema(std::string &status_text, void *window,
                  const std::function<void(const std::string &)> &show_schema_id);

#endif
