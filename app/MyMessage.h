#ifndef NORVANE_APP_MYMESSAGE_H
#define NORVANE_APP_MYMESSAGE_H

#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <string>

class SQLerror_sqlite;

// The message box: one text (no markup, shown as toolkit_text shows it), one OK button. Callers show()
// and run() it.
class MyMessage : public Gtk::MessageDialog {
 public:
  // An error box, not modal.
  explicit MyMessage(const std::string &text);
  // A modal box of the given type, transient for `parent`.
  MyMessage(Gtk::Window &parent, const std::string &text, Gtk::MessageType type);

  // The database error box (db_error_text) or an error box, through the dialog hook; returns
  // the response.
  static int show_db_error(const SQLerror_sqlite &e);
  static int show_error(const std::string &text);
};

#endif
