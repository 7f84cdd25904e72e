// The Home page: the sequences in the wrench and the library's, and what moves between them.

#include "app/main_window/main_corvan.h"

#include "Hooks/i18n.h"

void main_corvan::init_sequence_trees() {
  tree_wrench_sequences->set_reorderable(true);
  tree_wrench_sequences->set_standard_titles({norvane_tr("Id"), norvane_tr("Name"), norvane_tr("Joints")});
  tree_database_sequences->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_wrench_sequences->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_fasteners->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_wrench_sequences->selection_cleared.connect(sigc::mem_fun(*this, &main_corvan::on_no_wrench_sequence_selected));
  tree_database_sequences->selection_cleared.connect(
      sigc::mem_fun(*this, &main_corvan::on_no_database_sequence_selected));
  tree_sequence_steps->selection_cleared.connect(sigc::mem_fun(*this, &main_corvan::on_no_step_selected));
  tree_wrench_sequences->leaf_selected.connect(
      sigc::hide(sigc::mem_fun(*this, &main_corvan::on_wrench_sequence_selected)));
  tree_database_sequences->leaf_selected.connect(
      sigc::hide(sigc::mem_fun(*this, &main_corvan::on_database_sequence_selected)));
}

void main_corvan::on_wrench_sequence_selected() { update_sensitivity(); }
void main_corvan::on_no_wrench_sequence_selected() { update_sensitivity(); }
void main_corvan::on_database_sequence_selected() { update_sensitivity(); }
void main_corvan::on_no_database_sequence_selected() { update_sensitivity(); }

// [M3] fills these two.
void main_corvan::fill_wrench_sequences() {}
void main_corvan::show_direct_input() {}

bool main_corvan::find_sequence(const SequenceRecord &wanted, uint8_t &position) const {
  for (const SequenceRecord &s : machine.sequences)
    if (s.name == wanted.name && s.steps.size() == wanted.steps.size()) {
      position = s.position;
      return true;
    }
  return false;
}
