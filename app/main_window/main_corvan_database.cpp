// The Database page: the sequence editor with its steps, and the fastener library.

#include "app/main_window/main_corvan.h"

#include "Misc/program_output.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/Check.h"
#include "Misc/TextComposition.h"
#include "SQLerror_sqlite.h"
#include "app/JointSettingsRow.h"
#include "app/SequenceRows.h"
#include "app/joints_edit.h"
#include "datastore/joint_setting_store.h"
#include "datastore/sequence_lists.h"
#include "datastore/sequence_store.h"
#include "rules/blank_name.h"
#include "rules/edited_text.h"
#include "rules/list_range.h"
#include "rules/listed_row_outcome.h"
#include "rules/sequence_editing.h"
#include "rules/sequence_in_use.h"
#include "widgets/toolkit_text.h"

#include <gdk/gdkkeysyms.h>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

void show_rows(SimpleTree &tree, const std::vector<std::string> &titles, const std::vector<cH_RowDataBase> &rows) {
  tree.set_column_titles(titles);
  tree.getStore()->getModel().replace_lines(rows);
  tree.get_selection()->unselect_all();
}

std::vector<std::string> list_titles() { return {norvane_tr("Id"), norvane_tr("Name"), norvane_tr("Joints")}; }

std::vector<std::string> step_titles() {
  return {norvane_tr("Number"), norvane_tr("Name"), norvane_tr("Type"), norvane_tr("Target")};
}

const SequenceRow &step_of(const cH_RowDataBase &row) { return static_cast<const SequenceRow &>(*row); }

}  // namespace

// The fastener row a step chose stays chosen: the fastener buttons act on what the list shows.
void main_corvan::on_no_step_selected() {
  selected_fastener_id = 0;
  selected_fastener_results = 0;
  selected_fastener_sequences = 0;
  update_sensitivity();
}

// The chosen step's fastener becomes the one the fastener buttons act on, chosen in the fastener
// list as well, so that the user sees which one they would edit, copy or delete.
void main_corvan::on_step_selected() {
  if (tree_sequence_steps->get_selection()->count_selected_rows() == 0) return;
  int64_t id = 0;
  try {
    id = step_of(tree_sequence_steps->selected_row()).fastener_id();
  } catch (const SimpleTree_Basic::SelectionError &) {
    return;
  }
  choose_fastener_row(id);
  selected_fastener_id = id;
  selected_fastener_results = fastener_usage(id).results;
  update_sensitivity();
}

// --- the sequence lists

void main_corvan::init_sequence_editor() {
  // The layout's 20 characters would cut longer stored names (a copy of a copy, a wrench's name)
  // when shown and so rename them on the next save; the change handler keeps the real limit.
  sequence_name_entry->set_max_length(sequence_size_limit);
  tree_sequences->leaf_selected.connect(sigc::hide(sigc::mem_fun(*this, &main_corvan::on_sequence_selected)));
  tree_sequences->no_leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_sequence_selection_cleared));
  tree_sequence_steps->leaf_selected.connect(sigc::hide(sigc::mem_fun(*this, &main_corvan::on_step_selected)));
  connect_sequence_name();
  clear_sequence_editor();
}

void main_corvan::fill_sequences(bool connected) {
  const ListRange range = connected ? list_range(connected_wrench()) : ListRange{};
  const ListBounds bounds{range.active, range.lo, range.hi};
  db_sequences = library_sequences(bounds);
  std::vector<cH_RowDataBase> rows;
  for (const SequenceRecord &s : db_sequences) rows.push_back(new SequenceListRow(s));
  show_rows(*tree_sequences, list_titles(), rows);
  for (const OfferedFastener &f : offered_fasteners(bounds)) {
    SequenceRecord single;
    single.id = f.id;
    single.name = f.name;
    single.steps = {f.id};
    rows.push_back(new SequenceListRow(single, true));
  }
  show_rows(*tree_database_sequences, list_titles(), rows);
  tree_sequence_steps->set_column_titles(step_titles());
}

void main_corvan::show_sequence_steps() {
  // Should the load fail, the sequence counts as shown empty: a save then finds it changed and writes
  // nothing over what the user never saw.
  shown_sequence = ShownSequence();
  shown_sequence.id = current_sequence_id;
  shown_sequence = load_shown_sequence(current_sequence_id);
  show_shown_sequence();
}

void main_corvan::show_shown_sequence() {
  std::vector<cH_RowDataBase> rows;
  for (std::size_t i = 0; i < shown_sequence.steps.size(); ++i)
    rows.push_back(new SequenceRow(shown_sequence.steps[i], int(i) + 1));
  show_rows(*tree_sequence_steps, step_titles(), rows);
  show_sequence_name(shown_sequence.name);
}

void main_corvan::select_sequence_row(int64_t id) {
  tree_sequences->get_selection()->unselect_all();
  tree_sequences->select_matching(tree_sequences->getStore()->get_root(), is_row_with_id, id, true);
}

// --- the editor

void main_corvan::connect_sequence_name() {
  sequence_name_connection = sequence_name_entry->signal_changed().connect(
      sigc::mem_fun(*this, &main_corvan::on_sequence_name_changed), true);
}

void main_corvan::show_sequence_name(const std::string &name) {
  sequence_name_connection.disconnect();
  show_text(*sequence_name_entry, shown_text(name));
  sequence_name_shown = sequence_name_entry->get_text();
  connect_sequence_name();
}

void main_corvan::clear_sequence_editor() {
  current_sequence_id = -1;
  shown_sequence = ShownSequence();
  sequence_new = false;
  sequence_steps_changed = false;
  sequence_name_entry->set_text("");
  tree_sequence_steps->getStore()->getModel().replace_lines({});
  tree_sequences->get_selection()->unselect_all();
  update_sensitivity();
}

void main_corvan::on_new_sequence_clicked() {
  clear_sequence_editor();
  sequence_new = true;
  update_sensitivity();
  sequence_name_entry->grab_focus();
}

bool main_corvan::on_sequence_name_key_release(GdkEventKey *event) {
  if (event && event->keyval == GDK_Escape) clear_sequence_editor();
  return false;
}

void main_corvan::on_sequence_selected() {
  if (keeping_editor) return;
  const cH_RowDataBase row = tree_sequences->selected_row();
  const SequenceRecord listed = static_cast<const SequenceListRow &>(*row).listed();
  ShownSequence loaded;
  // The editor opens what the row showed, not another sequence stored under its id meanwhile.
  if (!acted_on_listed_row(load_listed_sequence(listed, loaded), [this] {
        clear_sequence_editor();
        fill_sequences(machine.connected);
      }))
    return;
  current_sequence_id = listed.id;
  shown_sequence = loaded;
  show_shown_sequence();
  sequence_new = false;
  sequence_steps_changed = false;
  update_sensitivity();
  sequence_name_entry->grab_focus();
  sequence_name_entry->set_position(-1);
}

void main_corvan::on_sequence_selection_cleared() {
  if (!keeping_editor) clear_sequence_editor();
}

void main_corvan::on_sequence_name_changed() {
  sequence_name_connection.disconnect();
  const int steps = int(tree_sequence_steps->getStore()->getModel().get_lines().size());
  const std::string fitted = fit_sequence_name(sequence_name_shown, sequence_name_entry->get_text(), steps);
  if (fitted != sequence_name_entry->get_text().raw()) show_text(*sequence_name_entry, fitted);
  sequence_name_shown = fitted;
  connect_sequence_name();
}

std::vector<JointSettingRecord> main_corvan::editor_steps() const {
  std::vector<JointSettingRecord> steps;
  for (const cH_RowDataBase &row : tree_sequence_steps->getStore()->getModel().get_lines())
    steps.push_back(step_of(row).fastener());
  return steps;
}

bool main_corvan::report_saved_sequence(const SavedSequence &saved) {
  if (saved.sequence == StoredRow::gone) {
    show_error_box(norvane_tr("This sequence has been deleted meanwhile: nothing was saved.\n"
                              "Copy it to keep its steps as a new sequence."));
    return false;
  }
  // A copy would write the same step: the step is to be taken anew from the list, refilled for it.
  if (saved.step_changed) {
    fill_fasteners(machine.connected);
    show_error_box(norvane_tr("A fastener of these steps has been changed elsewhere meanwhile: nothing was saved.\n"
                              "Remove its step and add the fastener again from the list."));
    return false;
  }
  if (saved.sequence == StoredRow::changed) {
    show_error_box(norvane_tr("This sequence has been changed elsewhere meanwhile: nothing was saved.\n"
                              "Copy it to keep its steps as a new sequence."));
    return false;
  }
  if (saved.dropped_steps != 0)
    show_error_box(TextComposition(norvane_tr("%1 steps used a deleted fastener and were left out.\n"))
                       .arg(saved.dropped_steps)
                       .str());
  return true;
}

std::string main_corvan::editor_name() const {
  return edited_text(shown_sequence.name, sequence_name_entry->get_text());
}

int64_t main_corvan::save_sequence() {
  ADN_CHECK(shown_sequence.id == current_sequence_id);
  const SavedSequence saved = save_sequence_steps(shown_sequence, editor_name(), editor_steps());
  return report_saved_sequence(saved) ? saved.id : -1;
}

void main_corvan::on_save_sequence_clicked() {
  // A sequence without a name would be stored where no list shows it: a new one is dropped as
  // Escape drops it, an open one stays open as the user left it. One listed without a name (other
  // programs of the line leave it NULL) is listed by its steps, and keeps its name while it has some.
  const std::string name = editor_name();
  const bool listed_unnamed = current_sequence_id >= 0 && name == shown_sequence.name && !editor_steps().empty();
  if (blank_name(name) && !listed_unnamed) {
    if (current_sequence_id < 0) clear_sequence_editor();
    return;
  }
  const int64_t id = save_sequence();
  // The editor keeps what was not saved, for a copy.
  if (id < 0) return;
  clear_sequence_editor();
  refill_written();
  select_sequence_row(id);
}

void main_corvan::on_copy_sequence_clicked() {
  // The copy takes what the editor shows; the open sequence keeps what is stored.
  const SavedSequence copy = copy_sequence(sequence_name_entry->get_text(), editor_steps());
  if (!report_saved_sequence(copy)) return;
  const int64_t id = copy.id;
  clear_sequence_editor();
  refill_written();
  current_sequence_id = id;
  show_sequence_steps();
  select_sequence_row(id);
  update_sensitivity();
}

void main_corvan::on_delete_sequence_clicked() {
  if (current_sequence_id <= 0) {
    show_error_box(norvane_tr("No sequence selected"));
    return;
  }
  if (!ask_question(static_cast<Gtk::Window *>(this), norvane_tr("Do you really want to delete the sequence ?")))
    return;
  // The answer's loop may have changed the editor (the sequence open now is the one deleted), or let
  // a read begin.
  if (current_sequence_id <= 0 || !database_writable(window_state())) return;
  ADN_CHECK(shown_sequence.id == current_sequence_id);
  const DeletedSequence deleted = delete_sequence(shown_sequence);
  if (deleted.sequence != StoredRow::as_loaded) {
    show_error_box(norvane_tr("This sequence has been changed elsewhere meanwhile: it was not deleted."));
    return;
  }
  if (!deleted.process_steps.empty()) {
    show_error_box(sequence_in_use_text(deleted.process_steps));
    return;
  }
  clear_sequence_editor();
  refill_written();
}

// --- the steps

void main_corvan::steps_changed() {
  sequence_steps_changed = true;
  update_sensitivity();
}

void main_corvan::on_add_step_clicked() {
  SimpleTreeModel &steps = tree_sequence_steps->getStore()->getModel();
  // The fastener list's first four columns: id, name, method and target.
  for (const cH_RowDataBase &fastener : tree_fasteners->selected_rows(false)) {
    const int n = int(steps.get_lines().size()) + 1;
    const int room = name_room(int(sequence_name_entry->get_text().size()));
    if (n > room) {
      show_error_box(TextComposition(norvane_tr("The sequence can contain only %1 steps\n")).arg(room).str());
      return;
    }
    steps.add_line(new SequenceRow(dynamic_cast<const JointSettingsRow &>(*fastener).setting, n));
    steps_changed();
  }
}

void main_corvan::reorder_steps(const std::vector<int> &former) {
  SimpleTreeModel &model = tree_sequence_steps->getStore()->getModel();
  const std::vector<cH_RowDataBase> old = model.get_lines();
  std::vector<cH_RowDataBase> rows;
  for (int number : former) {
    for (const cH_RowDataBase &row : old)
      if (step_of(row).step_number == number) {
        rows.push_back(row);
        break;
      }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) step_of(rows[i]).step_number = int(i) + 1;
  model.replace_lines(rows);
}

void main_corvan::on_remove_step_clicked() {
  cH_RowDataBase row;
  try {
    row = tree_sequence_steps->selected_row();
  } catch (const SimpleTree_Basic::SelectionError &) {
    return;
  }
  const int count = int(tree_sequence_steps->getStore()->getModel().get_lines().size());
  reorder_steps(steps_without(count, step_of(row).step_number));
  steps_changed();
}

void main_corvan::swap_steps(int a, int b) {
  const int count = int(tree_sequence_steps->getStore()->getModel().get_lines().size());
  reorder_steps(steps_swapped(count, a, b));
  for (const cH_RowDataBase &row : tree_sequence_steps->getStore()->getModel().get_lines())
    if (step_of(row).step_number == b) tree_sequence_steps->select_row(row);
}

namespace {

// The chosen step and where it moves, or 0 when there is no single step or it cannot move.
int move_target(const SimpleTree &steps, StepMove move, int &from) {
  if (steps.get_selection()->count_selected_rows() != 1) return 0;
  try {
    from = step_of(steps.selected_row()).step_number;
  } catch (const SimpleTree_Basic::SelectionError &) {
    return 0;
  }
  return step_move_target(int(steps.getStore()->getModel().get_lines().size()), from, move);
}

}  // namespace

void main_corvan::on_step_up_clicked() {
  int from = 0;
  if (const int to = move_target(*tree_sequence_steps, StepMove::up, from)) {
    swap_steps(from, to);
    steps_changed();
  }
}

void main_corvan::on_step_down_clicked() {
  int from = 0;
  if (const int to = move_target(*tree_sequence_steps, StepMove::down, from)) {
    swap_steps(from, to);
    steps_changed();
  }
}

// --- the fastener library

void main_corvan::init_fastener_tree() {
  tree_fasteners->leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_fastener_selected));
  tree_fasteners->no_leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_fastener_selection_cleared));
  fill_fasteners(false);
}

void main_corvan::fill_fasteners(bool filter) {
  const ListRange range = filter ? list_range(connected_wrench()) : ListRange{};
  std::vector<cH_RowDataBase> rows;
  for (const JointSettingRecord &setting : fastener_list_records({range.active, range.lo, range.hi})) rows.push_back(new JointSettingsRow(setting));
  tree_fasteners->set_column_titles({norvane_tr("Id"), norvane_tr("Name"), norvane_tr("Type"), norvane_tr("Target"),
                                     norvane_tr("Sequences"), norvane_tr("Fastener Data")});
  tree_fasteners->on_please_detach();
  tree_fasteners->getStore()->getModel().replace_lines(rows);
  tree_fasteners->on_please_attach();
  tree_fasteners->enable_tooltips(true);
  tree_fasteners->get_selection()->unselect_all();
  update_sensitivity();
}

void main_corvan::on_fastener_selected(const cH_RowDataBase &row) { update_fastener_buttons(row); }

const JointSettingsRow *main_corvan::chosen_fastener() const {
  const std::vector<cH_RowDataBase> rows = tree_fasteners->selected_rows(false);
  if (rows.empty()) return nullptr;
  return &dynamic_cast<const JointSettingsRow &>(*rows.back());
}

void main_corvan::choose_fastener_row(int64_t id) {
  tree_fasteners->get_selection()->unselect_all();
  for (const cH_RowDataBase &row : tree_fasteners->getStore()->getModel().get_lines())
    if (dynamic_cast<const JointSettingsRow &>(*row).fastener_id == id) {
      tree_fasteners->select_row(row);
      tree_fasteners->reveal_row(row, -1);
      return;
    }
}

void main_corvan::update_fastener_buttons(const cH_RowDataBase &row) {
  const auto *fastener = dynamic_cast<const JointSettingsRow *>(row.get());
  ADN_CHECK(fastener);
  selected_fastener_id = fastener->fastener_id;
  selected_fastener_results = fastener->setting.result_count;
  selected_fastener_sequences = fastener->setting.sequence_count;
  // Edit, copy and delete, and adding a step to an open sequence, follow from the selection.
  update_sensitivity();
}

// The selection values keep their last contents; the actions that use them go off with the selection.
void main_corvan::on_fastener_selection_cleared() { update_sensitivity(); }

bool main_corvan::run_fastener_dialog(joints_edit &dialog) {
  dialog.set_transient_for(*this);
  // The dialog's own loop may have let a read begin meanwhile: then its answer writes nothing.
  return is_yes_answer(dialog.run()) && database_writable(window_state());
}

void main_corvan::change_fastener_library(const std::function<bool()> &change) {
  bool changed = false;
  try {
    changed = change();
  } catch (const SQLerror_sqlite &) {
    fill_fasteners(machine.connected);
    throw;
  }
  // A fastener found changed or gone elsewhere shows as stored now, though nothing was written.
  if (changed) refill_written(lists_showing(StoredRows::fastener));
}

void main_corvan::create_fastener() {
  joints_edit dialog(this, false);
  if (run_fastener_dialog(dialog)) insert_joint_setting(dialog.get_joint());
}

void main_corvan::on_new_fastener_clicked() {
  change_fastener_library([this] {
    create_fastener();
    return true;
  });
}

void main_corvan::keep_as_new_fastener(joints_edit &dialog) {
  // The dialog still shows what the user entered. The row it was loaded from is no longer what the
  // user saw, so a second save must not go into it: it stores the entries as a fastener of their own.
  if (run_fastener_dialog(dialog)) insert_joint_setting(dialog.get_joint());
}

std::optional<JointSettingRecord> main_corvan::chosen_fastener_as_listed() {
  const JointSettingsRow *row = chosen_fastener();
  if (!row || row->fastener_id <= 0) return std::nullopt;
  JointSettingRecord stored;
  if (!acted_on_listed_row(load_listed_fastener(row->setting, stored), [this] { fill_fasteners(machine.connected); }))
    return std::nullopt;
  return stored;
}

void main_corvan::edit_fastener() {
  const std::optional<JointSettingRecord> chosen = chosen_fastener_as_listed();
  if (!chosen) return;
  const int64_t id = chosen->id;
  change_fastener_library([this, id, &chosen] {
    const JointSettingRecord stored = *chosen;
    // Counted now: results an import stored since the list was filled lock the values too.
    const bool locked = fastener_usage(id).results != 0;
    joints_edit dialog(this, locked);
    dialog.set_joint(stored);
    if (!run_fastener_dialog(dialog)) return false;
    JointSettingRecord changed = dialog.get_joint();
    if (locked) {
      // Results refer to these values: only the name may change.
      const std::string name = changed.name;
      changed = stored;
      changed.name = name;
    }
    program_line(repeat_stream::output) << "saving now";
    switch (update_joint_setting(stored, changed)) {
      case FastenerSave::saved: break;
      case FastenerSave::values_kept:
        show_error_box(norvane_tr("Fastener data have been stored for this fastener meanwhile: only its name was "
                                  "saved.\nIts values were kept, as the fastener data were measured with them."));
        break;
      case FastenerSave::gone:
        show_error_box(norvane_tr("This fastener has been deleted meanwhile: the changes were not saved.\n"
                                  "Save them again to keep them as a new fastener."));
        keep_as_new_fastener(dialog);
        return true;
      case FastenerSave::changed:
        show_error_box(norvane_tr("This fastener has been changed elsewhere meanwhile: the changes were not saved.\n"
                                  "Save them again to keep them as a new fastener."));
        keep_as_new_fastener(dialog);
        return true;
    }
    show_editor_steps_of(load_joint_setting(id));
    return true;
  });
}

void main_corvan::on_edit_fastener_clicked() { edit_fastener(); }

void main_corvan::on_copy_fastener_clicked() {
  const std::optional<JointSettingRecord> chosen = chosen_fastener_as_listed();
  if (!chosen) return;
  change_fastener_library([this, &chosen] {
    JointSettingRecord copy = *chosen;
    copy.name = copied_fastener_name(copy.name);
    joints_edit dialog(this, false);
    dialog.set_joint(copy);
    if (!run_fastener_dialog(dialog)) return false;
    insert_joint_setting(dialog.get_joint());
    return true;
  });
}

void main_corvan::on_delete_fastener_clicked() {
  const JointSettingsRow *row = chosen_fastener();
  if (!row || row->fastener_id <= 0) return;
  // The questions' loops may refill the list: its row goes with it.
  const JointSettingRecord listed = row->setting;
  const int64_t id = listed.id;
  const std::string question = norvane_tr("Do you really want to delete this fastener ?");
  if (!ask_question(static_cast<Gtk::Window *>(this), question)) return;
  change_fastener_library([this, id, &listed, &question] {
    // Counted now: the list's counts may be older than the steps that use the fastener.
    if (fastener_usage(id).steps != 0) {
      const std::string second = std::string(norvane_tr("There is at least one sequences using this fastener.")) +
                                 "\n\n" + norvane_tr("Affected sequence:") + " " + affected_sequence_name(id) +
                                 "\n\n" + question;
      if (!ask_question(static_cast<Gtk::Window *>(this), second)) return false;
    }
    // The questions' own loops may have let a read begin meanwhile.
    if (!database_writable(window_state())) return false;
    if (delete_joint_setting(listed).row != StoredRow::as_loaded) {
      show_error_box(norvane_tr("This fastener has been changed elsewhere meanwhile: it was not deleted."));
      return true;
    }
    drop_editor_steps_of(id);
    return true;
  });
}

// The store dropped the fastener's steps with it; the editor follows, keeping the user's other
// changes, so that a later save cannot write the freed id back. The sequence as shown follows too:
// this window's own delete is no change made elsewhere.
void main_corvan::drop_editor_steps_of(int64_t fastener_id) {
  std::vector<int> kept;
  for (const cH_RowDataBase &row : tree_sequence_steps->getStore()->getModel().get_lines())
    if (step_of(row).fastener_id() != fastener_id) kept.push_back(step_of(row).step_number);
  std::sort(kept.begin(), kept.end());
  if (kept.size() != tree_sequence_steps->getStore()->getModel().get_lines().size()) reorder_steps(kept);
  std::vector<JointSettingRecord> &shown = shown_sequence.steps;
  shown.erase(std::remove_if(shown.begin(), shown.end(),
                             [fastener_id](const JointSettingRecord &f) { return f.id == fastener_id; }),
              shown.end());
}

// Likewise for an edit in this window: the steps show the fastener as saved, and a save of the open
// sequence compares with that.
void main_corvan::show_editor_steps_of(const JointSettingRecord &fastener) {
  SimpleTreeModel &model = tree_sequence_steps->getStore()->getModel();
  std::vector<cH_RowDataBase> rows = model.get_lines();
  bool shown_here = false;
  for (cH_RowDataBase &row : rows)
    if (step_of(row).fastener_id() == fastener.id) {
      row = new SequenceRow(fastener, step_of(row).step_number);
      shown_here = true;
    }
  if (shown_here) model.replace_lines(rows);
  for (JointSettingRecord &f : shown_sequence.steps)
    if (f.id == fastener.id) f = fastener;
}
