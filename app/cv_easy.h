#ifndef NORVANE_APP_CV_EASY_H
#define NORVANE_APP_CV_EASY_H

// The easy-mode frame, page 1 of the main window's top notebook: the operator's assembly slot, and
// the identity of the PC as a terminal of the line. A terminal is known by the address of the first
// network adapter; its name and fixed cell are settings of user 0 under that key.

#include "app/generated/cv_easy_glade.h"
#include "datastore/infrastructure_store.h"

#include <string>

struct TerminalSettings;

class main_corvan;

class cv_easy : public cv_easy_glade {
 public:
  explicit cv_easy(glade_shared_data *shared_data);

  // Recognises the terminal, or registers it through the new-terminal dialog, and binds the slot to
  // the window. False when the registration was cancelled or the PC has no adapter (boxed). A stored
  // cell that no longer exists is boxed, and the terminal chooses its cell per slot.
  bool recognise_terminal(main_corvan *window);
  // The running step's slot id (0 when none) and whether one runs.
  bool get_slot_id(int64_t &slot_id) const;
  // Passed on to the slot once it is bound.
  void device_connected();
  void device_disconnected();
  // The bound slot's run waits for its wrench to come back.
  bool run_waiting() const;

  bool terminal_valid = false;
  main_corvan *parent_window = nullptr;
  std::string name;
  std::string key;
  CellRecord fixed_cell;

 protected:
  void on_preferences_clicked() override;

 private:
  // Runs the dialog until a name is given and stores it with the chosen cell in `terminal`; false
  // when cancelled.
  bool register_terminal(TerminalSettings &terminal);
};

#endif
