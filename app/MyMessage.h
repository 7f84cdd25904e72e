#ifndef NORVANE_APP_MYMESSAGE_H
#define NORVANE_APP_MYMESSAGE_H

#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <string>

class SQLerror_sqlite;

// The message box: one text (no markup), one OK button. Callers show() and run() it.
class MyMessage : public Gtk::MessageDialog {
 public:
  // An error box, not modal.
  explicit MyMessage(const Glib::ustring &text);
  // A modal box of the given type, transient for `parent`.
  MyMessage(Gtk::Window &parent, const Glib::ustring &text, Gtk::MessageType type);

  // Show the database error box (db_error_text) or an error box, run it until it is closed and
  // return its response. Both go through the process-wide answerer when one is set.
  static int show_db_error(const SQLerror_sqlite &e);
  static int show_error(const std::string &text);
};

// The three lines of the database error box, "DB-Error Code:%d\n", "DB-Error Message:%s\n" and
// "Context:%s\n", each cut to 99 bytes (a cut line loses its line feed). Not translated.
std::string db_error_text(const SQLerror_sqlite &e);

#endif
