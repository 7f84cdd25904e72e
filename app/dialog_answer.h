#ifndef NORVANE_APP_DIALOG_ANSWER_H
#define NORVANE_APP_DIALOG_ANSWER_H

#include <gtkmm/enums.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>

// Questions and message boxes are run through these two calls. While a process-wide answerer is
// set (tests, headless runs) no box is built: the answerer receives what would have been shown and
// returns the response the user would have given.
struct DialogRequest {
  enum Kind { question, message };
  Kind kind;
  std::string text;
  Gtk::MessageType type;  // of a message box
  bool with_parent;       // a parent window was given (modal, transient box)
};
using DialogAnswerer = std::function<int(const DialogRequest &)>;

// An empty answerer brings the real boxes back.
void set_dialog_answerer(DialogAnswerer answerer);

// A frage_dialog transient for `parent` (may be null); true for Yes or OK.
bool ask_question(Gtk::Window *parent, const std::string &question);
// A MyMessage: the modal form of `type` with a parent, else the plain error box. Returns the response.
int show_message(Gtk::Window *parent, const std::string &text, Gtk::MessageType type);

#endif
