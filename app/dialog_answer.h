#ifndef NORVANE_APP_DIALOG_ANSWER_H
#define NORVANE_APP_DIALOG_ANSWER_H

// The real question and message boxes behind the dialog hook: the program installs them at start,
// and every ask_question/show_message of any layer then shows a frage_dialog or a MyMessage.

#include "Hooks/dialog_hook.h"

#include <gtkmm/enums.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <string>

void install_dialog_boxes();

// The toolkit's message types for the hook's boxes.
inline int show_message(Gtk::Window *parent, const std::string &text, Gtk::MessageType type) {
  return show_message(static_cast<void *>(parent), text, DialogMessageType(type));
}

#endif
