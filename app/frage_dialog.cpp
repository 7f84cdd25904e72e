#include "app/frage_dialog.h"

#include <gtkmm/dialog.h>

frage_dialog::frage_dialog(const std::string &question) { question_label->set_text(question); }
