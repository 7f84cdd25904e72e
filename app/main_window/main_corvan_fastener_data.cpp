// The Fastener Data page: the results list and its filter (dates, the connected wrench, cumulation).

#include "app/main_window/main_corvan.h"

#include "app/main_window_rules.h"
#include "rules/program_options.h"
#include "widgets/ComboValueMap.h"

#include <iostream>

void main_corvan::init_results_filter() {
  fill_cumulation_texts();
  ComboValueMap<int>::fill(*cumulation_combo, cumulation_texts);
  ComboValueMap<int>::set_active_key(*cumulation_combo, cumulation_texts, 0);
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

void main_corvan::refresh_results() {
  // The results list is filled by the data store's filler with results_serial_filter().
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
  ComboValueMap<int>::set_active_key(*cumulation_combo, cumulation_texts, 0);
  refresh_results();
}

void main_corvan::on_cumulation_changed() {
  std::cout << "time_cumulate changed" << std::endl;
  refresh_results();
}
