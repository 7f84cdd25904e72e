#ifndef NORVANE_APP_FRAGE_DIALOG_H
#define NORVANE_APP_FRAGE_DIALOG_H

#include "app/generated/frage_dialog_glade.h"
#include "Hooks/dialog_hook.h"

#include <string>

// The yes/no question box. Callers make it transient for their window, run() it and count Yes (-8)
// and OK (-5) as yes (is_yes_answer); anything else, closing the window included, is no.
// Most callers use ask_question() (the dialog hook), which also lets tests answer.
class frage_dialog : public frage_dialog_glade {
 public:
  explicit frage_dialog(const std::string &question);
};

#endif
