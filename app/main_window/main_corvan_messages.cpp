// The Messages page: the wrench's loads and its messages.

#include "app/main_window/main_corvan.h"

#include "Hooks/i18n.h"

void main_corvan::init_message_tree() {
  if (!tree_messages) return;
  tree_messages->get_selection()->set_mode(Gtk::SELECTION_SINGLE);
  tree_messages->set_standard_titles({norvane_tr("No."), norvane_tr("Message"), norvane_tr("Status"),
                                      norvane_tr("Timepoint"), norvane_tr("Explanation")});
}
