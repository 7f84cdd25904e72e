/*
 * Keeps one transfer window for the whole run and sets its text, the language name put into a
 * translated sentence with markup.
 */
#include "app/load_lang_dialog.h"

#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"

#include "widgets/toolkit_text.h"

// Only show_transfer_window sets this pointer; nothing here deletes it.
load_lang_dialog *transfer_window = nullptr;

load_lang_dialog::load_lang_dialog() = default;
load_lang_dialog::~load_lang_dialog() = default;

void load_lang_dialog::show_transfer_text(const std::string &markup) { show_markup(*text_label, markup); }

void load_lang_dialog::set_language(const std::string &name) {
  // markup_text escapes the name, so a name holding markup characters cannot break the bold markup
  // around it.
  show_transfer_text(TextComposition(norvane_tr("Setting up <b>\"%1\"</b> language data on the wrench."))
               .arg(markup_text(name))
               .str());
}

load_lang_dialog &show_transfer_window() {
  // Created on the first call and reused after it, so later calls show the same window with its
  // text and bar as they were left.
  if (!transfer_window) transfer_window = new load_lang_dialog;
  transfer_window->show();
  return *transfer_window;
}
