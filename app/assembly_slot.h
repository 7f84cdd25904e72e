#ifndef NORVANE_APP_ASSEMBLY_SLOT_H
#define NORVANE_APP_ASSEMBLY_SLOT_H

// The easy-mode frame's assembly slot, for now without its panel: it is bound to the main window by
// a recognised terminal, takes the wrench's connect and disconnect, and runs no step, so its step's
// slot id is always 0.

#include "app/generated/glade_shared_data.h"

#include <gtkmm/expander.h>

class main_corvan;

class assembly_slot : public Gtk::Expander {
 public:
  explicit assembly_slot(glade_shared_data *shared_data);

  // Binds the slot to the window; a second call resets it.
  void init(main_corvan *window) { main_window = window; }
  bool is_bound() const { return main_window != nullptr; }
  void device_connected() {}
  void device_disconnected() {}
  // The p_infr_slot row of the running step; 0 when none runs.
  int get_slot_id() const { return slot_id; }

 private:
  main_corvan *main_window = nullptr;
  int slot_id = 0;
};

#endif
