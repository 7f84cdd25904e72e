/*
 * Turns the dialog hook's requests into real toolkit boxes. install_dialog_boxes hands present to
 * set_dialog_presenter. For a question naming delete_keyjoints_dialog, present shows that box; for
 * any other question, a frage_dialog holding the request text; for everything else, a MyMessage.
 * It returns the box's run() result unchanged. The static_asserts keep the hook's numbers equal to
 * the toolkit's, so answers and message types pass through by plain casts.
 */
#include "app/dialog_answer.h"

#include "app/MyMessage.h"
#include "app/delete_keyjoints_dialog.h"
#include "app/frage_dialog.h"

// present returns run() as it is, so if these values drifted apart a Yes would reach callers as
// another answer; the build fails instead.
static_assert(int(dialog_yes) == int(Gtk::RESPONSE_YES) && int(dialog_no) == int(Gtk::RESPONSE_NO) && int(dialog_ok) == int(Gtk::RESPONSE_OK) &&
                  int(dialog_cancel) == int(Gtk::RESPONSE_CANCEL) && int(dialog_delete_event) == int(Gtk::RESPONSE_DELETE_EVENT) &&
                  int(dialog_none) == int(Gtk::RESPONSE_NONE),
              "the hook passes the toolkit's responses through");
// Backs the Gtk::MessageType cast of request.type below.
static_assert(int(dialog_info) == int(Gtk::MESSAGE_INFO) && int(dialog_warning) == int(Gtk::MESSAGE_WARNING) &&
                  int(dialog_question) == int(Gtk::MESSAGE_QUESTION) && int(dialog_error) == int(Gtk::MESSAGE_ERROR),
              "the hook's message types are the toolkit's");

namespace {
int present(const DialogRequest &request, void *parent_window) {
  auto *parent = static_cast<Gtk::Window *>(parent_window);
  if (request.kind == DialogRequest::question && request.dialog == delete_keyjoints_dialog::name) {
    delete_keyjoints_dialog dialog;
    if (parent) dialog.set_transient_for(*parent);
    return dialog.run();
  }
  if (request.kind == DialogRequest::question) {
    frage_dialog dialog(request.text);
    if (parent) dialog.set_transient_for(*parent);
    return dialog.run();
  }
  // A parent, when there is one, goes to the box's constructor; without one the box gets the text
  // alone.
  if (parent) {
    MyMessage box(*parent, request.text, Gtk::MessageType(request.type));
    box.show();
    return box.run();
  }
  MyMessage box(request.text);
  box.show();
  return box.run();
}
}  // namespace

void install_dialog_boxes() { set_dialog_presenter(present); }
