#ifndef NORVANE_APP_LOAD_LANG_DIALOG_H
#define NORVANE_APP_LOAD_LANG_DIALOG_H

// The transfer window: shows that data are moving while a wrench is read (the bar pulses) or a
// language block is uploaded (the bar fills). One for the whole run, made at its first use.

#include "app/generated/load_lang_dialog_glade.h"

#include <string>

class load_lang_dialog : public load_lang_dialog_glade {
 public:
  load_lang_dialog();
  ~load_lang_dialog() override;

  // The text, markup interpreted.
  void show_transfer_text(const std::string &markup);
  // "Setting up "<name>" language data on the wrench.", the name in bold.
  void set_language(const std::string &name);
};

// The one window; empty until its first use, then kept until the program ends.
extern load_lang_dialog *transfer_window;

// The window, made when there is none yet, and shown.
load_lang_dialog &show_transfer_window();

#endif
