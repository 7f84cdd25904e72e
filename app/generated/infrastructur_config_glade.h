#ifndef NORVANE_APP_GENERATED_INFRASTRUCTUR_CONFIG_GLADE_H
#define NORVANE_APP_GENERATED_INFRASTRUCTUR_CONFIG_GLADE_H

// Layout of the infrastructure setup page: three collapsible sections side by side (terminals,
// wrenches placed in cells, process steps), each a form under a toolbar above its list. The page
// owns its choosers, searchable fields and lists; its containers own the rest.

#include "app/CellCombo.h"
#include "app/generated/glade_shared_data.h"
#include "widgets/SearchComboContent3.h"
#include "widgets/SimpleTree.h"

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/toolbar.h>
#include <gtkmm/toolbutton.h>
#include <gtkmm/tooltips.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class layout_kit;

class infrastructur_config_glade : public Gtk::HBox {
 public:
  // Whether the user's input may reach a handler now; the layout alone refuses nothing.
  virtual bool input_allowed() const { return true; }
  explicit infrastructur_config_glade(glade_shared_data *shared_data);
  ~infrastructur_config_glade() override;

  Gtk::Tooltips tooltips;

  // terminals
  Gtk::Entry *terminal_name_entry;
  std::unique_ptr<CellCombo> terminal_cell_combo;
  Gtk::RadioButton *fixed_cell_radio;
  Gtk::RadioButton *cell_by_selection_radio;
  Gtk::ToolButton *save_terminal_button;
  Gtk::ToolButton *delete_terminal_button;
  Gtk::Toolbar *terminal_toolbar;
  std::unique_ptr<SimpleTree> terminal_list;
  Gtk::Expander *terminal_expander;

  // wrenches placed in cells
  std::unique_ptr<SearchComboContent3<std::string>> wrench_type_combo;
  std::unique_ptr<SearchComboContent3<int>> wrench_serial_combo;
  std::unique_ptr<CellCombo> wrench_cell_combo;
  Gtk::ToolButton *save_wrench_button;
  Gtk::ToolButton *delete_wrench_button;
  Gtk::ToolButton *new_wrench_button;
  Gtk::Toolbar *wrench_toolbar;
  std::unique_ptr<SimpleTree> wrench_list;
  Gtk::Expander *wrench_expander;

  // process steps
  std::unique_ptr<SearchComboContent3<int64_t>> step_name_combo;
  std::unique_ptr<SearchComboContent3<int64_t>> step_sequence_combo;
  std::unique_ptr<SearchComboContent3<int64_t>> step_wrench_combo;
  Gtk::ToolButton *save_step_button;
  Gtk::ToolButton *delete_step_button;
  Gtk::ToolButton *new_step_button;
  Gtk::Toolbar *step_toolbar;
  std::unique_ptr<SimpleTree> step_list;
  Gtk::Expander *process_expander;

 protected:
  virtual void on_save_terminal_clicked() = 0;
  virtual void on_delete_terminal_clicked() = 0;
  virtual void on_device_type_search(int *more, int context) = 0;
  virtual void on_device_type_activate() = 0;
  virtual void on_serial_search(int *more, int context) = 0;
  virtual void on_serial_activate() = 0;
  virtual void on_update_wrench_clicked() = 0;
  virtual void on_delete_wrench_clicked() = 0;
  virtual void on_new_wrench_clicked() = 0;
  virtual void on_process_step_search(int *more, int context) = 0;
  virtual void on_process_step_activate() = 0;
  virtual void on_sequence_search(int *more, int context) = 0;
  virtual void on_sequence_activate() = 0;
  virtual void on_infrastructure_search(int *more, int context) = 0;
  virtual void on_infrastructure_activate() = 0;
  virtual void on_update_step_clicked() = 0;
  virtual void on_delete_step_clicked() = 0;
  virtual void on_new_step_clicked() = 0;

 private:
  // What tells the wrench and the process-step sections apart.
  struct EditSection {
    const char *name, *bold_title, *save_tip, *delete_tip;
    Gtk::ToolButton **save, **remove, **create;
    Gtk::Toolbar **toolbar;
    std::vector<std::pair<const char *, Gtk::Widget *>> fields;
    SimpleTree &list;
    Gtk::Expander **expander;
  };
  Gtk::Widget &build_edit_section(layout_kit &kit, const EditSection &section);
  Gtk::Widget &build_terminal_section(layout_kit &kit);
  Gtk::Widget &build_wrench_section(layout_kit &kit);
  Gtk::Widget &build_process_section(layout_kit &kit);
  void connect_handlers();
};

#endif
