#include "app/MyMessage.h"

#include "Hooks/dialog_hook.h"
#include "widgets/toolkit_text.h"

// The final false leaves this box non-modal; the parent form below passes true.
MyMessage::MyMessage(const std::string &text)
    : Gtk::MessageDialog(toolkit_text(text), false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, false) {}

MyMessage::MyMessage(Gtk::Window &parent, const std::string &text, Gtk::MessageType type)
    : Gtk::MessageDialog(parent, toolkit_text(text), false, type, Gtk::BUTTONS_OK, true) {
  set_transient_for(parent);
}

// Both helpers hand the work to the dialog hook and return its response.
int MyMessage::show_db_error(const SQLerror_sqlite &e) { return show_db_error_box(e); }

int MyMessage::show_error(const std::string &text) { return show_error_box(text); }
