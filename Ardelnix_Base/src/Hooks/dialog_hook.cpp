/*
 * Routes every question and message box through one of two registered callbacks so the asking code
 * needs no toolkit. A set answerer is tried first, then the presenter; with neither, the text goes
 * to standard error and the response is dialog_none. The callbacks live in function-local statics,
 * built on first use, and each public helper only builds a DialogRequest and hands it on.
 */
#include "Hooks/dialog_hook.h"

#include "Misc/program_output.h"
#include "SQLerror_sqlite.h"

#include <cstdio>
#include <utility>

namespace {
DialogAnswerer &answerer() {
  static DialogAnswerer a;
  return a;
}
DialogPresenter &presenter() {
  static DialogPresenter p;
  return p;
}

int run(const DialogRequest &request, void *parent) {
  // An answerer takes precedence, so while one is set the presenter is never called.
  if (answerer()) return answerer()(request);
  if (presenter()) return presenter()(request, parent);
  // No toolkit to ask: the text must still reach someone.
  program_line(repeat_stream::error) << request.text;
  return dialog_none;
}
}  // namespace

void set_dialog_answerer(DialogAnswerer a) { answerer() = std::move(a); }
void set_dialog_presenter(DialogPresenter p) { presenter() = std::move(p); }

bool is_yes_answer(int response) { return response == dialog_yes || response == dialog_ok; }

bool ask_question(void *parent, const std::string &question) {
  // with_parent only records whether a parent was given; the pointer itself reaches only the
  // presenter.
  return is_yes_answer(run({DialogRequest::question, question, dialog_question, parent != nullptr, ""}, parent));
}

int ask_own_dialog(void *parent, const std::string &dialog, const std::string &text) {
  return run({DialogRequest::question, text, dialog_question, parent != nullptr, dialog}, parent);
}

int show_message(void *parent, const std::string &text, DialogMessageType type) {
  return run({DialogRequest::message, text, type, parent != nullptr, ""}, parent);
}

// A null parent makes the error box one of its own, not tied to a window.
int show_error_box(const std::string &text) { return show_message(nullptr, text, dialog_error); }

int show_db_error_box(const SQLerror_sqlite &e) { return show_error_box(db_error_text(e)); }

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
