// The Home page: the sequences in the wrench and the library's, what moves between them, and the
// wrench's direct preset. The wrench's lists change here only in memory; a save writes them.

#include "app/main_window/main_corvan.h"

#include "Misc/program_output.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "SQLerror_sqlite.h"
#include "app/SequenceRows.h"
#include "rules/direct_input.h"
#include "rules/listed_row_outcome.h"
#include "rules/wrench_sequences.h"
#include "widgets/toolkit_text.h"

#include <algorithm>

namespace {

// The wrench indexes of the selected rows of the wrench's list, in list order.
std::vector<int> selected_indexes(const SimpleTree &tree) {
  // Each selected row is cast straight to SequenceInKeyRow, so the tree passed in must hold only
  // rows of that type; the index taken is the one the row was built with, not its place in the
  // list.
  std::vector<int> indexes;
  for (const cH_RowDataBase &row : tree.selected_rows(false))
    indexes.push_back(static_cast<const SequenceInKeyRow &>(*row).index());
  return indexes;
}

}  // namespace

// Only the wrench's list can be reordered and gets column titles here. The library, wrench and
// fastener lists all allow several rows to be chosen, and the steps tree gets only a handler for a
// cleared selection. sigc::hide drops the row argument, which these handlers do not use.
void main_corvan::init_sequence_trees() {
  tree_wrench_sequences->set_reorderable(true);
  tree_wrench_sequences->set_standard_titles({norvane_tr("Id"), norvane_tr("Name"), norvane_tr("Joints")});
  tree_database_sequences->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_wrench_sequences->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_fasteners->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  tree_wrench_sequences->no_leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_no_wrench_sequence_selected));
  tree_database_sequences->no_leaf_selected.connect(
      sigc::mem_fun(*this, &main_corvan::on_no_database_sequence_selected));
  tree_sequence_steps->no_leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_no_step_selected));
  tree_wrench_sequences->leaf_selected.connect(
      sigc::hide(sigc::mem_fun(*this, &main_corvan::on_wrench_sequence_selected)));
  tree_database_sequences->leaf_selected.connect(
      sigc::hide(sigc::mem_fun(*this, &main_corvan::on_database_sequence_selected)));
}

// Choosing or clearing a row only recomputes which buttons can be used.
void main_corvan::on_wrench_sequence_selected() { update_sensitivity(); }
void main_corvan::on_no_wrench_sequence_selected() { update_sensitivity(); }
void main_corvan::on_database_sequence_selected() { update_sensitivity(); }
void main_corvan::on_no_database_sequence_selected() { update_sensitivity(); }

// The position is written only through the out parameter, and the result comes from
// machine.sequences, so it reflects unsaved edits.
bool main_corvan::find_sequence(const SequenceRecord &wanted, uint8_t &position) const {
  return find_sequence_position(machine.sequences, wanted, position);
}

// --- the wrench's sequences

void main_corvan::fill_wrench_sequences() {
  // Each row keeps the wrench index i that listed_sequences gave it, so a later selection maps
  // back to the right slot of machine.sequences even when some slots are not listed.
  std::vector<cH_RowDataBase> rows;
  for (int i : listed_sequences(machine.sequences))
    rows.push_back(new SequenceInKeyRow(machine.sequences[std::size_t(i)], i, machine.joint_settings));
  tree_wrench_sequences->getStore()->getModel().replace_lines(rows);
  if (rows.empty()) program_line(repeat_stream::output) << "sequences is EMPTY";
  // After a refill nothing stays selected, so every edit below starts from an empty selection.
  tree_wrench_sequences->get_selection()->unselect_all();
  tree_wrench_sequences->enable_tooltips(true);
  update_sensitivity();
}

// The result is -1 when the tree does not exist yet, when nothing is chosen and when several rows
// are chosen; only a single chosen row gives its index.
int main_corvan::chosen_wrench_sequence() const {
  if (!tree_wrench_sequences) return -1;
  const std::vector<int> indexes = selected_indexes(*tree_wrench_sequences);
  return indexes.size() == 1 ? indexes.front() : -1;
}

// A negative target means there was nothing to move, for example with no single row chosen or at
// the end of the list. The refill clears the selection, so the moved row is found again by its new
// index and selected, and repeated clicks keep moving the same sequence.
void main_corvan::move_wrench_sequence(int direction) {
  const int to = move_listed_sequence(machine, chosen_wrench_sequence(), direction);
  if (to < 0) return;
  fill_wrench_sequences();
  for (const cH_RowDataBase &row : tree_wrench_sequences->getStore()->getModel().get_lines())
    if (static_cast<const SequenceInKeyRow &>(*row).index() == to) tree_wrench_sequences->select_row(row);
}

void main_corvan::on_move_up_clicked() { move_wrench_sequence(-1); }
void main_corvan::on_move_down_clicked() { move_wrench_sequence(+1); }

void main_corvan::on_remove_from_wrench_clicked() {
  const std::vector<int> chosen = selected_indexes(*tree_wrench_sequences);
  if (chosen.empty()) return;
  remove_sequences(machine.sequences, chosen);
  fill_wrench_sequences();
}

// A row whose member<2>() is zero gets its own error box and is left out, while the other chosen
// rows are still added.
void main_corvan::on_add_to_wrench_clicked() {
  const std::vector<cH_RowDataBase> chosen = tree_database_sequences->selected_rows(false);
  if (chosen.empty()) return;
  std::vector<ListedLibraryEntry> listed;
  for (const cH_RowDataBase &row : chosen) {
    const auto &entry = static_cast<const SequenceListRow &>(*row);
    if (entry.member<2>() == 0) {
      show_error_box(norvane_tr("Empty Sequence will be skipped."));
      continue;
    }
    listed.push_back({entry.listed(), entry.is_fastener()});
  }
  // Every row checked before any goes in: one changed elsewhere leaves the wrench's list as it was.
  try {
    // The refill passed in reloads both sequence lists for the case that acted_on_listed_row
    // handles with it.
    if (!listed.empty())
      acted_on_listed_row(add_library_entries(machine, listed), [this] { fill_sequences(machine.connected); });
  } catch (const SQLerror_sqlite &e) {
    // A database error is shown here and not passed on.
    show_db_error_box(e);
  }
  // The wrench's list is refilled even after an error, so it shows what machine.sequences holds.
  fill_wrench_sequences();
}

void main_corvan::on_copy_to_database_clicked() {
  const std::vector<int> chosen = selected_indexes(*tree_wrench_sequences);
  if (chosen.empty()) return;
  try {
    for (int index : chosen)
      if (index < int(machine.sequences.size())) copy_to_library(machine, index, program_stream(repeat_stream::error));
  } catch (const SQLerror_sqlite &e) {
    show_db_error_box(e);
  }
  // This runs even after a database error.
  refill_written();
}

// --- Direct Input

void main_corvan::show_direct_input() {
  // Old texts are cleared first, so a label left without text shows nothing from an earlier
  // wrench.
  clear_direct_input();
  const DirectInputTexts t = direct_input_texts(machine.direct_preset.block, machine.connected);
  // Each label is paired with its text in t, which lives to the end of the function.
  const std::pair<Gtk::Label *, const std::string *> labels[] = {
      {direct_method_label, &t.method},           {direct_mode_label, &t.mode},
      {direct_extension_label, &t.extension},     {direct_alert_label, &t.alert},
      {direct_m_minus_label, &t.m_minus},         {direct_mt_label, &t.mt},
      {direct_m_plus_label, &t.m_plus},           {direct_angle_minus_label, &t.angle_minus},
      {direct_angle_target_label, &t.angle_target}, {direct_angle_plus_label, &t.angle_plus},
      {direct_mf_label, &t.mf},
  };
  for (const auto &[label, markup] : labels) show_markup(*label, *markup);
}
