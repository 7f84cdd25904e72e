#ifndef ARDELNIX_HOOKS_DIALOG_HOOK_H
#define ARDELNIX_HOOKS_DIALOG_HOOK_H

// Every question and message box of the program goes through here, so that the code that asks
// needs no toolkit. The application registers a presenter that builds the real boxes; tests (and
// headless runs) register an answerer that stands in for the user.

#include <functional>
#include <string>

class SQLerror_sqlite;

// Responses as the toolkit gives them (GTK's own values: the presenter passes them through).
enum DialogResponse {
  dialog_none = -1,
  dialog_delete_event = -4,
  dialog_ok = -5,
  dialog_cancel = -6,
  dialog_yes = -8,
  dialog_no = -9,
};

// Kinds of message box, with GTK's numbers for them.
enum DialogMessageType { dialog_info = 0, dialog_warning = 1, dialog_question = 2, dialog_error = 3 };

// One box as it would be shown. `parent` is the window the box belongs to, opaque down here (the
// application's Gtk::Window*); null for a box of its own.
struct DialogRequest {
  enum Kind { question, message };
  Kind kind;
  std::string text;
  DialogMessageType type;  // of a message box
  bool with_parent;        // a parent window was given (modal, transient box)
  // A question with a dialog of its own: the name the presenter knows it by. Empty for the
  // standard boxes.
  std::string dialog;
};

using DialogAnswerer = std::function<int(const DialogRequest &)>;
using DialogPresenter = std::function<int(const DialogRequest &, void *parent)>;

// The user's stand-in; while one is set no box is built. An empty answerer brings the boxes back.
void set_dialog_answerer(DialogAnswerer answerer);
// The real boxes, registered by the application at start.
void set_dialog_presenter(DialogPresenter presenter);

// Yes (-8) and OK (-5) are yes; anything else, closing the box included, is no.
bool is_yes_answer(int response);

// A yes/no question; true for yes.
bool ask_question(void *parent, const std::string &question);
// The question of the dialog named `dialog` (a request of kind question with `dialog` set); returns
// its response as given, for the caller to judge (is_yes_answer).
int ask_own_dialog(void *parent, const std::string &dialog, const std::string &text);
// A message box of `type`; returns its response. With neither answerer nor presenter the text goes
// to standard error and the response is dialog_none.
int show_message(void *parent, const std::string &text, DialogMessageType type);
// The plain error box, and the database error box (db_error_text).
int show_error_box(const std::string &text);
int show_db_error_box(const SQLerror_sqlite &e);

// The three lines of the database error box, "DB-Error Code:%d\n", "DB-Error Message:%s\n" and
// "Context:%s\n", each cut to 99 bytes (a cut line loses its line feed). Not translated.
std::string db_error_text(const SQLerror_sqlite &e);

#endif
