#include "app/MyMessage.h"

#include "SQLerror_sqlite.h"
#include "app/dialog_answer.h"

#include <cstdio>

MyMessage::MyMessage(const Glib::ustring &text)
    : Gtk::MessageDialog(text, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, false) {}

MyMessage::MyMessage(Gtk::Window &parent, const Glib::ustring &text, Gtk::MessageType type)
    : Gtk::MessageDialog(parent, text, false, type, Gtk::BUTTONS_OK, true) {
  set_transient_for(parent);
}

std::string db_error_text(const SQLerror_sqlite &e) {
  // Each line goes through a 100-byte buffer, as the box always did: long SQL contexts are cut.
  char line[100];
  std::string text;
  std::snprintf(line, sizeof line, "DB-Error Code:%d\n", e.Code());
  text += line;
  std::snprintf(line, sizeof line, "DB-Error Message:%s\n", e.Message().c_str());
  text += line;
  std::snprintf(line, sizeof line, "Context:%s\n", e.Context().c_str());
  text += line;
  return text;
}

int MyMessage::show_db_error(const SQLerror_sqlite &e) { return show_message(nullptr, db_error_text(e), Gtk::MESSAGE_ERROR); }

int MyMessage::show_error(const std::string &text) { return show_message(nullptr, text, Gtk::MESSAGE_ERROR); }
