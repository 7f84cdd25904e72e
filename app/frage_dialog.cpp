/*
 * Fills the yes/no box's label with the caller's question through show_text.
 */
#include "app/frage_dialog.h"

#include "widgets/toolkit_text.h"

#include <gtkmm/dialog.h>

frage_dialog::frage_dialog(const std::string &question) { show_text(*question_label, question); }
