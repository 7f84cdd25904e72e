#ifndef NORVANE_APP_PROGRAM_START_H
#define NORVANE_APP_PROGRAM_START_H

// The steps of the program start that need no window.

#include <string>

// Opens the one connection on the main database `file` (main_connection). Empty when it is open,
// else the line to print: "SQLerror:<file>:<error>".
std::string open_main_database(const std::string &file);

// "Ardelnix_Base", "Ardelnix_Widgets" and "norvane" from "share/locale" in UTF-8; "norvane" the
// default domain.
void bind_text_domains();

// The toolkit's theme file and engines from the run directory, unless the user set them.
void set_toolkit_environment();

// The toolkit's own warnings and prints (a widget's complaint at each reconnect would repeat as the
// line repeats it) reach the standard streams through the program's log of repeated lines, as
// "<domain>-<LEVEL> **: <message>"; a fatal one ends the program with its line. Its information and
// debug messages only with G_MESSAGES_DEBUG set, as the toolkit's own handler does.
void route_toolkit_messages();

// The program language: the system's, then the user's stored choice ("lang setting empty:" or
// "set lang to:<code>" on standard output). Database errors of reopening the main database
// propagate.
void apply_program_language();

#endif
