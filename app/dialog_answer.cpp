#include "app/dialog_answer.h"

#include "app/MyMessage.h"
#include "app/frage_dialog.h"

#include <utility>

namespace {
DialogAnswerer &answerer() {
  static DialogAnswerer a;
  return a;
}
}  // namespace

void set_dialog_answerer(DialogAnswerer a) { answerer() = std::move(a); }

bool ask_question(Gtk::Window *parent, const std::string &question) {
  if (answerer()) return is_yes_answer(answerer()({DialogRequest::question, question, Gtk::MESSAGE_QUESTION, parent != nullptr}));
  frage_dialog dialog(question);
  if (parent) dialog.set_transient_for(*parent);
  return is_yes_answer(dialog.run());
}

int show_message(Gtk::Window *parent, const std::string &text, Gtk::MessageType type) {
  if (answerer()) return answerer()({DialogRequest::message, text, type, parent != nullptr});
  if (parent) {
    MyMessage box(*parent, text, type);
    box.show();
    return box.run();
  }
  MyMessage box(text);
  box.show();
  return box.run();
}
