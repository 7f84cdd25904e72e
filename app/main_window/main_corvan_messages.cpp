// The Messages page: the wrench's loads and its messages.

#include "app/main_window/main_corvan.h"

#include "Misc/program_output.h"
#include "Hooks/i18n.h"
#include "app/KeyMessageRow.h"
#include "rules/load_counters.h"
#include "rules/device_texts.h"
#include "widgets/toolkit_text.h"


namespace {

// dynamic_cast gives null for a row of any other type, and the callers check for that.
const KeyMessageRow *message_row(const cH_RowDataBase &row) { return dynamic_cast<const KeyMessageRow *>(row.get()); }

}  // namespace

// Without the tree, nothing is set up. Single selection keeps at most one message chosen for
// deletion.
void main_corvan::init_message_tree() {
  if (!tree_messages) return;
  tree_messages->get_selection()->set_mode(Gtk::SELECTION_SINGLE);
  tree_messages->set_standard_titles({norvane_tr("No."), norvane_tr("Message"), norvane_tr("Status"),
                                      norvane_tr("Timepoint"), norvane_tr("Explanation")});
  tree_messages->leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_message_selected));
  tree_messages->no_leaf_selected.connect(sigc::mem_fun(*this, &main_corvan::on_no_message_selected));
}

// --- loads

void main_corvan::show_load_counters() {
  const int32_t total = total_loads(machine.load_counters);
  show_markup(*load_total_label, bold_markup(std::to_string(total)));
  // The table has four rows of labels, so top_loads must not exceed four.
  Gtk::Label *const columns[4][3] = {
      {top_load1_value_label, top_load1_date_label, top_load1_time_label},
      {top_load2_value_label, top_load2_date_label, top_load2_time_label},
      {top_load3_value_label, top_load3_date_label, top_load3_time_label},
      {top_load4_value_label, top_load4_date_label, top_load4_time_label},
  };
  for (int n = 0; n < top_loads; ++n) {
    const TopLoadTexts texts = top_load_texts(top_load(machine.load_counters, n), top_load_time(machine.load_counters, n));
    const std::string *shown[] = {&texts.load, &texts.date, &texts.time};
    for (int row = 0; row < 3; ++row) {
      // An empty text sets plain text, which clears the label instead of showing empty markup.
      if (shown[row]->empty())
        columns[n][row]->set_text("");
      else
        show_markup(*columns[n][row], *shown[row]);
    }
  }
  program_line(repeat_stream::output, "main load counter:") << "main load counter:" << total;
}

void main_corvan::clear_top_loads() {
  Gtk::Label *const labels[] = {top_load1_value_label, top_load1_date_label, top_load1_time_label,
                                top_load2_value_label, top_load2_date_label, top_load2_time_label,
                                top_load3_value_label, top_load3_date_label, top_load3_time_label,
                                top_load4_value_label, top_load4_date_label, top_load4_time_label};
  for (Gtk::Label *label : labels) label->set_text("");
}

// --- messages

void main_corvan::init_message_texts() {
  // The explanations depend on the type of the wrench in the context, so they are read again each
  // time messages are shown.
  message_names = ::message_names();
  message_explanations = ::message_explanations(device_word(lsm_device_type(&machine.ctx)));
}

// Clearing the edited flag here means that a refresh drops any unsaved deletions.
void main_corvan::reset_messages() {
  if (tree_messages) tree_messages->getStore()->getModel().remove_all();
  key_messages = fresh_key_messages();
  messages_edited = false;
  update_sensitivity();
}

void main_corvan::show_device_messages() {
  init_message_texts();
  decode_messages(machine.messages, message_names, message_explanations, key_messages);
  update_message_rows();
}

// When connected, only a request is sent and the list stays empty here. Otherwise the messages
// already held in machine.messages are decoded and shown.
void main_corvan::refresh_messages() {
  reset_messages();
  if (machine.connected)
    machine.request_get_messages();
  else
    show_device_messages();
}

void main_corvan::update_message_rows() {
  if (!tree_messages) return;
  // Each row is told whether a wrench of type kestro_q87 is connected.
  const bool type_21_connected = machine.connected && lsm_device_type(&machine.ctx) == DeviceType::kestro_q87;
  std::vector<cH_RowDataBase> rows;
  for (const auto &[number, message] : key_messages) rows.push_back(new KeyMessageRow(message, type_21_connected));
  // The view is detached while its lines are replaced and attached again afterwards.
  tree_messages->on_please_detach();
  tree_messages->getStore()->getModel().replace_lines(rows);
  tree_messages->on_please_attach();
  update_sensitivity();
}

// This is true only for exactly one selected KeyMessageRow whose message is still active.
bool main_corvan::active_message_selected() const {
  if (!tree_messages) return false;
  const std::vector<cH_RowDataBase> rows = tree_messages->selected_rows(false);
  const KeyMessageRow *row = rows.size() == 1 ? message_row(rows.front()) : nullptr;
  return row && row->message().active;
}

void main_corvan::on_message_selected(const cH_RowDataBase &) { update_sensitivity(); }
void main_corvan::on_no_message_selected() { update_sensitivity(); }

void main_corvan::on_delete_message_clicked() {
  const std::vector<cH_RowDataBase> rows = tree_messages->selected_rows(false);
  const KeyMessageRow *row = rows.size() == 1 ? message_row(rows.front()) : nullptr;
  if (row && row->message().active) {
    // The change is made only in key_messages; at() throws if the number is missing from the map.
    // The rows are rebuilt even when nothing was changed.
    KeyMessage &message = key_messages.at(row->message().number);
    message.active = message.acknowledged = false;
    messages_edited = true;
  }
  update_message_rows();
}

void main_corvan::on_save_messages_clicked() {
  // Refused, the edit stays to be saved again; the block the conversation holds is untouched.
  if (!wrench_takes_request()) return;
  // The flag is cleared as soon as the request is sent, not when the wrench answers.
  encode_messages(key_messages, machine.messages);
  machine.request_set_messages();
  messages_edited = false;
  update_sensitivity();
}
