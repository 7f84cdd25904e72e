#include "app/frage_dialog.h"

#include "Trace.h"

#include <gtkmm/dialog.h>

frage_dialog::frage_dialog(const std::string &question) { question_label->set_text(question); }

bool is_yes_answer(int response) { return is_one_of(response, int(Gtk::RESPONSE_YES), int(Gtk::RESPONSE_OK)); }
