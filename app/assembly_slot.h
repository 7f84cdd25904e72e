#ifndef NORVANE_APP_ASSEMBLY_SLOT_H
#define NORVANE_APP_ASSEMBLY_SLOT_H

// One run of a process step on this terminal: the operator chooses cell and step and presses play,
// the step's sequence is activated on the wrench and the run recorded in p_infr_slot; when the same
// wrench comes back its tagged results decide the run complete or not, the slot file is written and
// the next run is prepared at once.

#include "app/generated/assembly_slot_glade.h"
#include "datastore/slot_store.h"
#include "records/SequenceRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class main_corvan;
class SearchRows;

class assembly_slot : public assembly_slot_glade {
 public:
  // 0 no run, 1 preparing a run, 2 waiting for the wrench, 3 (never kept) completing, 4 cancelled.
  enum State { new_slot = 0, starting = 1, waiting = 2, completing = 3, canceled = 4 };

  explicit assembly_slot(glade_shared_data *shared_data);
  ~assembly_slot() override;

  // Binds the slot to the window; a second call resets a slot preparing a run or cancelled, but keeps
  // a run that waits for its wrench, with its row and what it waits for.
  void init(main_corvan *window);
  bool is_bound() const { return main_window != nullptr; }
  // The wrench was read completely / was lost. A read whose results were not stored neither
  // completes the waiting run nor starts a new one.
  void device_connected();
  void device_disconnected();
  // The p_infr_slot row of the run; 0 when none.
  int64_t get_slot_id() const { return slot_id; }
  int get_state() const { return state; }
  static const char *state_text(int state);

  // Not while the window refuses the slot's input (an import runs).
  bool input_allowed() const override;
  // The panel's handlers, public so that a test can drive them as the widgets do.
  void on_operator_activate() override;
  void on_operator_edit_toggled() override;
  void on_serial_edit_toggled() override;
  void on_cancel_clicked() override;
  void on_play_clicked() override;
  void on_order_edit_toggled() override;
  void on_order_activate() override;
  void on_serial_activate() override;
  void on_process_step_search(int *more, int context) override;
  void on_process_step_activated() override;

 private:
  void reset();
  void start();
  void play();
  void cancel();
  void complete();
  void update_title();
  // Whether play may run now: the one decision, which its sensitivity and its handler both ask.
  bool play_ready() const;
  void update_play_sensitivity();
  // Empties the step field after the step was found changed elsewhere: its next search shows what is
  // stored.
  void forget_step();
  void set_status(const std::string &markup);
  void set_choosers_sensitive(bool sensitive);
  void edit_toggled(Gtk::ToggleButton &toggle, Gtk::Entry &entry);
  bool wrench_connected() const;
  // Whether the import stored every result of the last read.
  bool results_stored() const;
  uint32_t connected_serial() const;

  main_corvan *main_window = nullptr;
  int state = new_slot;
  int64_t slot_id = 0;
  std::string device_type;
  uint32_t expected_serial = 0;
  // The step as chosen, and the sequence it ran then: play runs it only while the step still reads
  // so, and the slot file names them.
  SlotStep chosen_step;
  SequenceRecord sequence;
  std::unique_ptr<SearchRows> search_rows;
  // The step names the search offers, by id, as read.
  std::map<int64_t, std::string> offered_steps;
};

#endif
