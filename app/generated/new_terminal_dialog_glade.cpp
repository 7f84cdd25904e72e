/*
 * Builds the dialog's widgets in its constructor: Cancel and Save go into an end-aligned action
 * area, and the body is a centred intro line over a homogeneous table. The table holds the name
 * entry, the two exclusive cell radios and the cell combo. Save is connected twice over: as an
 * action widget it ends the dialog's run with its response, and its click signal also reaches
 * on_save_clicked, which only a subclass can supply.
 */
#include "app/generated/new_terminal_dialog_glade.h"

#include "Hooks/i18n.h"
#include "app/CellCombo.h"

#include <gtkmm/box.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/label.h>
#include <gtkmm/stock.h>
#include <gtkmm/table.h>

new_terminal_dialog_glade::new_terminal_dialog_glade() {
  // Stock IDs give both buttons their text and icon; each button can take focus and be the
  // default.
  Gtk::Button *cancel_button = Gtk::manage(new Gtk::Button(Gtk::StockID("gtk-cancel")));
  save_button = Gtk::manage(new Gtk::Button(Gtk::StockID("gtk-save")));
  for (Gtk::Button *b : {cancel_button, save_button}) {
    b->set_flags(Gtk::CAN_FOCUS);
    b->set_flags(Gtk::CAN_DEFAULT);
    b->set_relief(Gtk::RELIEF_NORMAL);
  }
  get_action_area()->property_layout_style() = Gtk::BUTTONBOX_END;
  add_action_widget(*cancel_button, Gtk::RESPONSE_CANCEL);
  add_action_widget(*save_button, Gtk::RESPONSE_OK);

  // The explicit newline splits the text into two lines, because line wrap is off.
  Gtk::Label *intro = Gtk::manage(new Gtk::Label(norvane_tr("This terminal is unknown.\nPlease enter the data for a new terminal")));
  intro->set_justify(Gtk::JUSTIFY_CENTER);
  intro->set_alignment(0.5, 0.5);
  intro->set_line_wrap(false);
  intro->set_use_markup(false);

  Gtk::Label *name_label = Gtk::manage(new Gtk::Label(norvane_tr("Terminal name")));
  name_label->set_alignment(0, 0.5);
  name_entry = Gtk::manage(new Gtk::Entry);
  // Pressing Enter in the name field does not trigger the default button.
  name_entry->set_activates_default(false);
  fixed_cell_radio = Gtk::manage(new Gtk::RadioButton(norvane_tr("fixed to cell")));
  // The group is taken from the first radio and passed to the second, which makes the two
  // exclusive. Fixed to cell starts ticked.
  Gtk::RadioButton::Group group = fixed_cell_radio->get_group();
  cell_by_selection_radio = Gtk::manage(new Gtk::RadioButton(group, norvane_tr("cell by selection")));
  fixed_cell_radio->set_active(true);
  cell_combo = Gtk::manage(new CellCombo);

  // A homogeneous 3x2 table: the name label and the radios sit in column 0, and the entry and
  // combo in column 1. The cell beside cell by selection stays empty, and only the combo fills
  // vertically.
  Gtk::Table *table = Gtk::manage(new Gtk::Table(3, 2, true));
  table->set_border_width(5);
  table->set_row_spacings(5);
  table->set_col_spacings(5);
  table->attach(*name_label, 0, 1, 0, 1, Gtk::FILL, Gtk::AttachOptions(0));
  table->attach(*name_entry, 1, 2, 0, 1, Gtk::EXPAND | Gtk::FILL, Gtk::AttachOptions(0));
  table->attach(*fixed_cell_radio, 0, 1, 1, 2, Gtk::FILL, Gtk::AttachOptions(0));
  table->attach(*cell_combo, 1, 2, 1, 2, Gtk::FILL, Gtk::FILL);
  table->attach(*cell_by_selection_radio, 0, 1, 2, 3, Gtk::FILL, Gtk::AttachOptions(0));

  Gtk::VBox *content = Gtk::manage(new Gtk::VBox(false, 5));
  content->set_border_width(10);
  content->pack_start(*intro, Gtk::PACK_SHRINK, 10);
  content->pack_start(*table, Gtk::PACK_EXPAND_WIDGET);
  get_vbox()->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);

  set_title(norvane_tr("Creating new Terminal"));
  set_modal(false);
  set_resizable(true);
  property_destroy_with_parent() = false;
  set_has_separator(false);

  // The lambda calls the virtual handler only on a click, after construction has finished, so the
  // subclass's override is the one that runs.
  save_button->signal_clicked().connect([this] { on_save_clicked(); });
  // This shows the content, but not the dialog window itself.
  show_all_children();
}
