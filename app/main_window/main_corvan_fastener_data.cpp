// The Fastener Data page: the results list and its filter (dates, the connected wrench, cumulation).

#include "app/main_window/main_corvan.h"

#include "Misc/program_output.h"
#include "rules/program_options.h"
#include "app/combo_texts.h"
#include "rules/main_window_rules.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Hooks/progress_pulse.h"
#include "SQLerror_sqlite.h"
#include "app/DataRow.h"
#include "app/tree_results_prop.h"
#include "datastore/results_list.h"
#include "rules/listed_row_outcome.h"
#include "rules/results_filter.h"
#include "widgets/ComboValueMap.h"

#include <utility>

void main_corvan::init_results_filter() {
  cumulation_choices = combo_texts(cumulation_texts());
  ComboValueMap<int>::fill(*cumulation_combo, cumulation_choices);
  ComboValueMap<int>::set_active_key(*cumulation_combo, cumulation_choices, 0);
  cumulation_connection = cumulation_combo->signal_changed().connect(sigc::mem_fun(*this, &main_corvan::on_cumulation_changed));
  filter_from_datewin->show_date(Ardelnix::Datum());
  filter_to_datewin->show_date(Ardelnix::Datum());
  date_from_connection = filter_from_datewin->signal_activate().connect(sigc::mem_fun(*this, &main_corvan::refresh_results));
  date_to_connection = filter_to_datewin->signal_activate().connect(sigc::mem_fun(*this, &main_corvan::refresh_results));
}

uint32_t main_corvan::results_serial_filter() const {
  if (!machine.connected || !connected_device_only_check->get_active()) return 0;
  return lsm_serial(&machine.ctx);
}

void main_corvan::init_results_list() {
  tree_results->getStore()->use_properties(new tree_results_prop, true);
  tree_results->get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
  // A start must not wait for reading, sorting and measuring every stored result for a page not shown
  // yet: every showing of the page fills the list anyway, and a fill before the first one (an import)
  // leaves the view detached until then.
  const bool shown = main_notebook->get_current_page() == int(MainPage::fastener_data);
  tree_results->hold_attach(!shown);
  tree_results->leaf_selected.connect(sigc::hide(sigc::mem_fun(*this, &main_corvan::on_results_selected)));
  tree_results->no_leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_results_selection_cleared));
  set_results_cumulation_source(
      [this] { return ComboValueMap<int>::get_active_key(*cumulation_combo, cumulation_choices); });
  if (shown)
    refresh_results();
  else if (usable)
    check_results_query();
}

void main_corvan::fill_results(uint32_t serno) {
  const ResultDates dates{readable_bound([this] { return filter_from_datewin->read_date(); }, "from-date"),
                          readable_bound([this] { return filter_to_datewin->read_date(); }, "to-date")};
  // Each record goes straight into its row: a hundred thousand results are not copied twice.
  std::vector<cH_RowDataBase> rows;
  for_each_result(
      serno, dates, [&rows](JointResultRecord &&record) { rows.emplace_back(new DataRow(std::move(record))); },
      [] { progress_pulse(); });
  tree_results->on_please_detach();
  tree_results->getStore()->getModel().replace_lines(std::move(rows));
  tree_results->on_please_attach();
  tree_results->get_selection()->unselect_all();
  results_leaf_selected = false;
  update_sensitivity();
}

void main_corvan::refresh_results() {
  // Without a database there is nothing to list; an import refills the list itself when it is done.
  if (usable && !importing) fill_results(results_serial_filter());
}

void main_corvan::on_results_selected() {
  results_leaf_selected = true;
  update_sensitivity();
}

void main_corvan::on_results_selection_cleared() {
  results_leaf_selected = false;
  update_sensitivity();
}

void main_corvan::on_delete_results_clicked() {
  // Group rows alone are no results chosen: their subtrees go only along with a chosen leaf.
  if (tree_results->selected_leaf_count() == 0) return;
  tree_results->select_subtrees();
  const std::vector<cH_RowDataBase> rows = tree_results->selected_rows(false);
  if (!ask_question(static_cast<Gtk::Window *>(this),
                    norvane_tr("This is an unrecoverable operation.\n\nAre you sure, you want to delete selected data now ?")))
    return;
  // The question's own loop may have let a read begin meanwhile.
  if (!database_writable(window_state())) return;
  std::vector<JointResultRecord> listed;
  for (const cH_RowDataBase &row : rows) listed.push_back(static_cast<const DataRow &>(*row).record());
  StoredRow found;
  try {
    found = delete_listed_results(listed);
  } catch (const SQLerror_sqlite &) {
    // The program's handler shows the box; the list shows what is left.
    refresh_results();
    throw;
  }
  // Another copy of the program may have put new results under these ids: then none is deleted.
  if (!acted_on_listed_row(found, [this] { refresh_results(); })) return;
  for (const JointResultRecord &r : listed)
    program_line(repeat_stream::output, "deleted data id:") << "deleted data id:" << r.id;
  refill_written();
}

void main_corvan::on_connected_device_only_toggled() {
  store_option(connected_device_only_check, option_connected_device_only);
  if (!loading_options) refresh_results();
}

void main_corvan::on_show_filter_clicked() {
  results_notebook->set_current_page(1);
  results_list_box->hide();
  results_filter_box->show();
}

void main_corvan::on_hide_filter_clicked() {
  filter_from_datewin->close_popup();
  filter_to_datewin->close_popup();
  results_notebook->set_current_page(0);
  results_list_box->show();
  results_filter_box->hide();
}

void main_corvan::on_reset_filter_clicked() {
  connected_device_only_check->set_active(false);
  filter_from_datewin->show_date(Ardelnix::Datum());
  filter_to_datewin->show_date(Ardelnix::Datum());
  ComboValueMap<int>::set_active_key(*cumulation_combo, cumulation_choices, 0);
  refresh_results();
}

void main_corvan::on_cumulation_changed() {
  program_line(repeat_stream::output) << "time_cumulate changed";
  refresh_results();
}
