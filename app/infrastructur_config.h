#ifndef NORVANE_APP_INFRASTRUCTUR_CONFIG_H
#define NORVANE_APP_INFRASTRUCTUR_CONFIG_H

// The infrastructure setup page ("Setup" on the Infrastruktur page): the terminals, the wrenches
// placed in cells and the process steps, each listed and edited in its own section. The main window
// calls refresh whenever the page is entered, so the lists show what the database holds then, and
// after each write of the program's (the page's too) refills those of its lists the write changed.
// Database errors leave the handlers at the failing statement; the program's handler boxes them.
// A change or deletion acts on the row as its list showed it when chosen: a row another copy of the
// program changed or replaced meanwhile is left alone, a box says so, and the list is filled again.
// So does every id a field gives a write (the step's sequence and wrench, the cells): it is stored
// only while its row reads as the field showed it; else the box, and the field is emptied. A field
// that shows typed text none of its rows gave it holds no value: the write is refused, naming it.
//
//   infrastructur_config.cpp            construction, refresh, the wrench connection
//   infrastructur_config_terminals.cpp  terminals
//   infrastructur_config_wrenches.cpp   wrenches placed in cells
//   infrastructur_config_steps.cpp      process steps

#include "app/generated/infrastructur_config_glade.h"
#include "app/wrench_connection_view.h"
#include "datastore/infrastructure_store.h"
#include "datastore/terminal_store.h"
#include "rules/own_write_lists.h"
#include "rules/unchosen_text.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SearchRows;

class infrastructur_config : public infrastructur_config_glade {
 public:
  explicit infrastructur_config(glade_shared_data *shared_data);
  ~infrastructur_config() override;

  // Remembers the window (null: no wrench counts as connected) and reloads the process steps, the
  // terminals and the wrenches, in that order; a failing load ends it there. The device type field
  // is insensitive while a wrench is connected.
  void refresh(WrenchConnectionView *window);
  // Fills again those of `lists` the page holds, in that order, once a refresh has filled it.
  void refill(const std::vector<ShownList> &lists);

  // Not while the window refuses the page's input (an import runs).
  bool input_allowed() const override { return !parent_window || parent_window->setup_allowed(); }

  // --- terminals
  void load_terminals();
  void on_terminal_selected(const cH_RowDataBase &row);
  void clear_terminal_form();

  // --- wrenches
  void load_wrenches();
  void on_wrench_selected(const cH_RowDataBase &row);
  void clear_wrench_form();

  // --- process steps
  void load_process_steps();
  void on_step_selected(const cH_RowDataBase &row);
  void clear_step_form();
  // True when no step is named so; else says so and gives false.
  bool step_name_is_free(const std::string &name);

 protected:
  void on_save_terminal_clicked() override;
  void on_delete_terminal_clicked() override;
  void on_device_type_search(int *more, int context) override;
  void on_device_type_activate() override;
  void on_serial_search(int *more, int context) override;
  void on_serial_activate() override;
  void on_update_wrench_clicked() override;
  void on_delete_wrench_clicked() override;
  void on_new_wrench_clicked() override;
  void on_process_step_search(int *more, int context) override;
  void on_process_step_activate() override {}
  void on_sequence_search(int *more, int context) override;
  void on_sequence_activate() override;
  void on_infrastructure_search(int *more, int context) override;
  void on_infrastructure_activate() override;
  void on_update_step_clicked() override;
  void on_delete_step_clicked() override;
  void on_new_step_clicked() override;

 private:
  bool wrench_connected() const { return parent_window && parent_window->wrench_connected(); }
  // Serial number, device type and cell are given; else creating and changing do nothing.
  bool wrench_form_complete() const;
  bool wrench_fields_show_values();
  // Name, sequence and wrench are given; else creating and changing do nothing.
  bool step_form_complete() const;
  bool step_fields_show_values();
  // Asks the user, over the main window; true for yes.
  bool ask(const std::string &question);

  // Whether the window fills the page's lists again after the program's writes (refills_written).
  bool refilled_elsewhere() const;
  // After the page's own write: on its own, the page fills again each of its lists the writes
  // committed since it last looked changed; inside the window, the window's idle fills them.
  void written();
  // Fills the section's list again after an action refused on a row no longer as listed.
  void reload_terminals();
  void reload_wrenches();
  void reload_process_steps();

  TerminalSettings selected_terminal;
  PlacedWrench selected_wrench;
  ProcessStep selected_step;
  // What filled the step's sequence and wrench fields: a chosen step, a wrench list's row or a row
  // the field's search offered (the offers by id, as read).
  ShownStepSequence step_sequence_shown;
  ShownStepWrench step_wrench_shown;
  std::map<int64_t, std::string> offered_sequences;
  std::map<int64_t, ShownStepWrench> offered_wrenches;
  // The open statement of the search running in one of the five searchable fields.
  std::unique_ptr<SearchRows> search_rows;
  WrenchConnectionView *parent_window = nullptr;
  // A refresh has filled the lists.
  bool filled = false;
};

// A serial number in a combo of int values: the bits kept, turned back on use.
inline int serial_value(uint32_t serial) { return static_cast<int>(serial); }
inline uint32_t serial_of(int value) { return static_cast<uint32_t>(value); }

// The rows of a list replaced by `rows`.
void show_list_rows(SimpleTree &list, const std::vector<cH_RowDataBase> &rows);

// Whether a row of the list is chosen for a form's change or deletion to act on; a group row is none.
inline bool leaf_chosen(const SimpleTree &list) { return list.selected_leaf_count() > 0; }

#endif
