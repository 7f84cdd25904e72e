#ifndef NORVANE_APP_GENERATED_ASSEMBLY_SLOT_GLADE_H
#define NORVANE_APP_GENERATED_ASSEMBLY_SLOT_GLADE_H

// Layout of an assembly slot: an expander titled by the slot, holding the status line, the process
// step and cell choosers, the operator, order number and serial number entries with their edit
// toggles, and the cancel and play buttons. Everything but the title starts insensitive.

#include "app/generated/glade_shared_data.h"
#include "widgets/SearchComboContent3.h"

#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/toolbutton.h>

#include <memory>

class CellCombo;

class assembly_slot_glade : public Gtk::Expander {
 public:
  // Whether the user's input may reach a handler now; the layout alone refuses nothing.
  virtual bool input_allowed() const { return true; }
  Gtk::Entry *operator_entry;
  Gtk::ToggleButton *operator_edit_toggle;
  Gtk::ToggleButton *serial_edit_toggle;
  Gtk::ToolButton *cancel_button;
  Gtk::ToolButton *play_button;
  Gtk::ToggleButton *order_edit_toggle;
  Gtk::Entry *order_entry;
  Gtk::Entry *serial_entry;
  std::unique_ptr<CellCombo> cell_combo;
  std::unique_ptr<SearchComboContent3<int64_t>> step_combo;
  Gtk::Label *status_label;
  Gtk::Label *title_label;

 protected:
  explicit assembly_slot_glade(glade_shared_data *shared_data);
  ~assembly_slot_glade() override;

  virtual void on_operator_activate() = 0;
  virtual void on_operator_edit_toggled() = 0;
  virtual void on_serial_edit_toggled() = 0;
  virtual void on_cancel_clicked() = 0;
  virtual void on_play_clicked() = 0;
  virtual void on_order_edit_toggled() = 0;
  virtual void on_order_activate() = 0;
  virtual void on_serial_activate() = 0;
  virtual void on_process_step_search(int *more, int context) = 0;
  virtual void on_process_step_activated() = 0;
};

#endif
