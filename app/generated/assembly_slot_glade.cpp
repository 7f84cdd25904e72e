/*
 * Builds an assembly slot inside its expander. Small helpers make the repeated shapes: caption
 * label, entry, edit toggle, tool button and spacer. The constructor places them in a seven-row
 * table that an alignment centres, then wires the signals to pure virtual handlers through
 * checked_handler. The two search combos are held by unique_ptr rather than by a container, which
 * is why the destructor detaches them.
 */
#include "app/generated/assembly_slot_glade.h"

#include "app/generated/checked_handler.h"
#include "Hooks/i18n.h"
#include "app/CellCombo.h"

#include <gtkmm/alignment.h>
#include <gtkmm/image.h>
#include <gtkmm/separatortoolitem.h>
#include <gtkmm/stock.h>
#include <gtkmm/table.h>
#include <gtkmm/toolbar.h>

namespace {

// Caption label: the markup is translated here, so callers pass texts only marked with N_; x is
// the horizontal alignment, 0 for left and 0.5 for centred.
Gtk::Label *markup_label(const char *text, float x) {
  Gtk::Label *label = Gtk::manage(new Gtk::Label);
  label->set_markup(norvane_tr(text));
  label->set_alignment(x, 0.5);
  label->set_line_wrap(false);
  return label;
}

// Max length 0 leaves the entry's length unlimited; it starts insensitive until the derived slot
// enables it.
Gtk::Entry *slot_entry() {
  Gtk::Entry *entry = Gtk::manage(new Gtk::Entry);
  entry->set_flags(Gtk::CAN_FOCUS);
  entry->set_visibility(true);
  entry->set_editable(true);
  entry->set_max_length(0);
  entry->set_has_frame(true);
  entry->set_activates_default(false);
  entry->set_sensitive(false);
  return entry;
}

// Fixed 64 by 64 pixels, no relief, off at start.
Gtk::ToggleButton *edit_toggle() {
  Gtk::ToggleButton *toggle = Gtk::manage(new Gtk::ToggleButton);
  toggle->add(*Gtk::manage(new Gtk::Image(Gtk::StockID("gtk-edit"), Gtk::ICON_SIZE_BUTTON)));
  toggle->set_size_request(64, 64);
  toggle->set_relief(Gtk::RELIEF_NONE);
  toggle->set_active(false);
  return toggle;
}

// Icon only (empty label), fixed at 64 by 64 and insensitive until enabled.
Gtk::ToolButton *slot_button(const char *stock) {
  Gtk::ToolButton *button =
      Gtk::manage(new Gtk::ToolButton(*Gtk::manage(new Gtk::Image(Gtk::StockID(stock), Gtk::ICON_SIZE_LARGE_TOOLBAR)), ""));
  button->set_size_request(64, 64);
  button->set_homogeneous(true);
  button->set_expand(false);
  button->set_is_important(false);
  button->set_sensitive(false);
  return button;
}

// Expanding separators share the toolbar's spare width between them, spacing out the buttons
// placed among them.
Gtk::SeparatorToolItem *spacer() {
  Gtk::SeparatorToolItem *item = Gtk::manage(new Gtk::SeparatorToolItem);
  item->set_expand(true);
  return item;
}

}  // namespace

assembly_slot_glade::assembly_slot_glade(glade_shared_data *)
    : cell_combo(new CellCombo), step_combo(new SearchComboContent3<int64_t>) {
  title_label = markup_label(N_("<big>Empty Slot</big>"), 0.5);
  set_label_widget(*title_label);
  set_expanded(true);
  set_spacing(0);
  set_border_width(10);
  set_flags(Gtk::CAN_FOCUS);

  // The status line is empty at start; it spans all three columns, centred.
  status_label = Gtk::manage(new Gtk::Label);
  status_label->set_markup("<big></big>");
  status_label->set_alignment(0.5, 0.5);
  status_label->set_justify(Gtk::JUSTIFY_CENTER);
  operator_entry = slot_entry();
  order_entry = slot_entry();
  serial_entry = slot_entry();
  operator_edit_toggle = edit_toggle();
  order_edit_toggle = edit_toggle();
  serial_edit_toggle = edit_toggle();
  cancel_button = slot_button("gtk-cancel");
  play_button = slot_button("gtk-media-play");

  Gtk::Toolbar *toolbar = Gtk::manage(new Gtk::Toolbar);
  toolbar->set_toolbar_style(Gtk::TOOLBAR_BOTH_HORIZ);
  toolbar->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  toolbar->set_tooltips(true);
  toolbar->set_show_arrow(true);
  // Left to right: two spacers, cancel, spacer, play, spacer, so the spare width is split four
  // ways around the two buttons.
  for (Gtk::ToolItem *item : std::initializer_list<Gtk::ToolItem *>{spacer(), spacer(), cancel_button, spacer(),
                                                                     play_button, spacer()})
    toolbar->append(*item);

  // 7 rows by 3 columns: row 0 status, 1 process step, 2 cell, 3 to 5 the three entries with their
  // toggles, 6 the toolbar. Labels and fields fill sideways but never grow in height.
  const Gtk::AttachOptions fill = Gtk::FILL, none = Gtk::AttachOptions(0);
  Gtk::Table *table = Gtk::manage(new Gtk::Table(7, 3, false));
  table->set_row_spacings(0);
  table->set_col_spacings(30);
  table->attach(*status_label, 0, 3, 0, 1, fill, none, 0, 16);
  table->attach(*markup_label(N_("<big>Process Step</big>"), 0), 0, 1, 1, 2, fill, none, 0, 16);
  table->attach(*step_combo, 1, 2, 1, 2, fill, none);
  table->attach(*markup_label(N_("<big>Production Cell</big>"), 0), 0, 1, 2, 3, fill, none, 0, 16);
  table->attach(*cell_combo, 1, 2, 2, 3, fill, none);
  const char *const captions[] = {N_("<big>Operator</big>"), N_("<big>Order Number</big>"),
                                  N_("<big>Serial Number</big>")};
  Gtk::Entry *const entries[] = {operator_entry, order_entry, serial_entry};
  Gtk::ToggleButton *const toggles[] = {operator_edit_toggle, order_edit_toggle, serial_edit_toggle};
  // Array index r lands in table row r + 3; e.g. the serial number (r = 2) spans rows 5 to 6.
  for (unsigned row = 0; row < 3; ++row) {
    table->attach(*markup_label(captions[row], 0), 0, 1, row + 3, row + 4, fill, none);
    table->attach(*entries[row], 1, 2, row + 3, row + 4, fill, none);
    table->attach(*toggles[row], 2, 3, row + 3, row + 4, none, none);
  }
  // The toolbar spans the first two columns only, leaving the toggle column beside it empty.
  table->attach(*toolbar, 0, 2, 6, 7, Gtk::EXPAND | Gtk::FILL, none);

  // Centred horizontally and aligned to the top, taking 80% of the width and only the height the
  // table needs.
  Gtk::Alignment *alignment = Gtk::manage(new Gtk::Alignment(0.5, 0, 0.8, 0));
  alignment->set_border_width(10);
  alignment->add(*table);
  add(*alignment);

  cell_combo->set_sensitive(false);
  step_combo->set_sensitive(false);
  step_combo->set_flags(Gtk::CAN_FOCUS);
  show_all_children();
  step_combo->child_focus(Gtk::DIR_TAB_FORWARD);

  // Through lambdas: the handlers exist only once the derived class is built. Input the slot refuses
  // now reaches none of them.
  using G = assembly_slot_glade;
  operator_entry->signal_activate().connect(checked_handler(this, &G::on_operator_activate));
  operator_edit_toggle->signal_toggled().connect(checked_handler(this, &G::on_operator_edit_toggled));
  serial_edit_toggle->signal_toggled().connect(checked_handler(this, &G::on_serial_edit_toggled));
  cancel_button->signal_clicked().connect(checked_handler(this, &G::on_cancel_clicked));
  play_button->signal_clicked().connect(checked_handler(this, &G::on_play_clicked));
  order_edit_toggle->signal_toggled().connect(checked_handler(this, &G::on_order_edit_toggled));
  order_entry->signal_activate().connect(checked_handler(this, &G::on_order_activate));
  serial_entry->signal_activate().connect(checked_handler(this, &G::on_serial_activate));
  step_combo->search_request().connect(checked_handler(this, &G::on_process_step_search));
  step_combo->value_chosen().connect(checked_handler(this, &G::on_process_step_activated));
}

// The members are destroyed after this body but before the Expander base and its managed table;
// detaching the combos first keeps the table from holding freed widgets.
assembly_slot_glade::~assembly_slot_glade() {
  // The combos are ours: out of the table before they go.
  if (Gtk::Container *parent = cell_combo->get_parent()) parent->remove(*cell_combo);
  if (Gtk::Container *parent = step_combo->get_parent()) parent->remove(*step_combo);
}
