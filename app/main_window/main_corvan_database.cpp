// The Database page: the sequence editor with its steps, and the fastener library.

#include "app/main_window/main_corvan.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/Check.h"
#include "SQLerror_sqlite.h"
#include "app/JointSettingsRow.h"
#include "app/joints_edit.h"
#include "datastore/joint_setting_store.h"
#include "rules/fastener_list.h"
#include "rules/list_range.h"

#include <iostream>
#include <vector>

void main_corvan::on_no_step_selected() {
  selected_fastener_id = 0;
  selected_fastener_results = 0;
  selected_fastener_sequences = 0;
  update_sensitivity();
}

// --- the fastener library

void main_corvan::init_fastener_tree() {
  tree_fasteners->leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_fastener_selected));
  tree_fasteners->selection_cleared.connect(sigc::mem_fun(*this, &main_corvan::on_fastener_selection_cleared));
  fill_fasteners(false);
}

void main_corvan::fill_fasteners(bool filter) {
  const ListRange range = filter ? list_range(connected_wrench()) : ListRange{};
  std::vector<cH_RowDataBase> rows;
  for (const JointSettingRecord &setting : fastener_list_records(range)) rows.push_back(new JointSettingsRow(setting));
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
void main_corvan::on_fastener_selection_cleared() { disable_fastener_buttons(); }
void main_corvan::disable_fastener_buttons() { update_sensitivity(); }

bool main_corvan::run_fastener_dialog(joints_edit &dialog) {
  dialog.set_transient_for(*this);
  return is_yes_answer(dialog.run());
}

void main_corvan::change_fastener_library(const std::function<bool()> &change) {
  bool changed = false;
  try {
    changed = change();
  } catch (const SQLerror_sqlite &) {
    fill_fasteners(machine.connected);
    throw;
  }
  if (changed) fill_fasteners(machine.connected);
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

void main_corvan::edit_fastener() {
  const int id = selected_fastener_id;
  change_fastener_library([this, id] {
    const JointSettingRecord stored = load_joint_setting(id);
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
    std::cout << "saving now\n";
    update_joint_setting(id, changed);
    return true;
  });
}

void main_corvan::on_edit_fastener_clicked() { edit_fastener(); }

void main_corvan::on_copy_fastener_clicked() {
  const int id = selected_fastener_id;
  change_fastener_library([this, id] {
    JointSettingRecord copy = load_joint_setting(id);
    copy.name = copied_fastener_name(copy.name);
    joints_edit dialog(this, false);
    dialog.set_joint(copy);
    if (!run_fastener_dialog(dialog)) return false;
    insert_joint_setting(dialog.get_joint());
    return true;
  });
}

void main_corvan::on_delete_fastener_clicked() {
  const int id = selected_fastener_id;
  const std::string question = norvane_tr("Do you really want to delete this fastener ?");
  if (!ask_question(static_cast<Gtk::Window *>(this), question)) return;
  change_fastener_library([this, id, &question] {
    // Counted now: the list's counts may be older than the steps that use the fastener.
    if (fastener_usage(id).steps != 0) {
      const std::string second = std::string(norvane_tr("There is at least one sequences using this fastener.")) +
                                 "\n\n" + norvane_tr("Affected sequence:") + " " + affected_sequence_name(id) +
                                 "\n\n" + question;
      if (!ask_question(static_cast<Gtk::Window *>(this), second)) return false;
    }
    delete_joint_setting(id);
    return true;
  });
}
