// The Infrastruktur page: the infrastructure setup, the configuration of the database, the wrench's
// debug flags and lock, the assembly options, and the slot monitor.

#include "app/generated/layout_kit.h"
#include "app/generated/main_corvan_glade.h"
#include "app/infrastructur_config.h"
#include "rules/layout_text.h"

#include <gtkmm/separatortoolitem.h>
#include <gtkmm/stockid.h>

#include <vector>

namespace {

// A stock icon at the given size.
Gtk::Image *stock_image(layout_kit &kit, const char *stock_id, Gtk::BuiltinIconSize size) {
  return kit.make<Gtk::Image>(Gtk::StockID(stock_id), Gtk::IconSize(size));
}

// A check of the wrench's flag byte: bit n is the n-th check.
struct FlagCheck {
  Gtk::CheckButton *main_corvan_glade::*member;
  const char *label;
};

const FlagCheck flag_checks[] = {
    {&main_corvan_glade::flag_bit0_check, N_("BIT0: FLAG PWROFF SAVE ACTIVE")},
    {&main_corvan_glade::flag_bit1_check, N_("BIT1: FLAG SEQLOCK 0")},
    {&main_corvan_glade::flag_bit2_check, N_("BIT2: FLAG SEQLOCK 1")},
    {&main_corvan_glade::flag_bit3_check, N_("BIT3: FLAG CORR 0")},
    {&main_corvan_glade::flag_bit4_check, N_("BIT4: FLAG CORR 1")},
    {&main_corvan_glade::flag_bit5_check, N_("BIT5: FLAG CAL LOCK")},
    {&main_corvan_glade::flag_bit6_check, N_("BIT6: FLAG UNUSED 1")},
    {&main_corvan_glade::flag_bit7_check, N_("BIT7: FLAG UNUSED 2")},
};

// A lock command and the label its answer from the wrench goes to.
struct LockRow {
  Gtk::Button *main_corvan_glade::*button;
  const char *command;
  Gtk::Label *main_corvan_glade::*answer;
  const char *no_answer;
};

const LockRow lock_rows[] = {
    {&main_corvan_glade::lock_button, N_("lock"), &main_corvan_glade::lock_answer_label, N_("...")},
    {&main_corvan_glade::unlock_button, N_("unlock"), &main_corvan_glade::unlock_answer_label, N_("...")},
    {&main_corvan_glade::locking_state_button, N_("locking state"), &main_corvan_glade::locking_state_label,
     N_("unknown")},
};

// An option of the assembly toolbar; the second one is no member.
struct AssemblyToggle {
  Gtk::ToggleToolButton *main_corvan_glade::*member;
  const char *label;
  const char *stock_id;
};

const AssemblyToggle assembly_toggles[] = {
    {&main_corvan_glade::auto_lock_toggle, N_("auto lock"), "gtk-dialog-authentication"},
    {nullptr, N_("accept any process"), "gtk-caps-lock-warning"},
    {&main_corvan_glade::slot_attributes_editable_toggle, N_("slott attributes editable"), "gtk-edit"},
};

}  // namespace

Gtk::Widget &main_corvan_glade::build_infrastructure_page(layout_kit &kit) {
  back_to_assembly_button =
      kit.image_button(*stock_image(kit, "gtk-go-back", Gtk::ICON_SIZE_BUTTON), N_("back to Assembly"));
  back_to_assembly_button->set_flags(Gtk::CAN_FOCUS);
  back_to_assembly_button->set_border_width(5);
  // The separator takes the spare width, so the button sits at the right end.
  Gtk::SeparatorToolItem *separator = kit.make<Gtk::SeparatorToolItem>();
  separator->set_homogeneous(false);
  separator->set_expand(true);
  Gtk::Toolbar *tools =
      kit.toolbar({layout_kit::item(*separator), layout_kit::item(*kit.holding(*back_to_assembly_button))});

  // The setup page shows itself.
  infrastructure_setup = kit.embed<infrastructur_config>(shared_data);
  Gtk::Widget &configuration = build_configuration(kit);
  tree_slot_monitor = kit.own<SimpleTree>(11);
  Gtk::ScrolledWindow *slot_monitor = kit.scrolled(*tree_slot_monitor);
  slot_monitor->set_border_width(5);
  slot_monitor->set_policy(Gtk::POLICY_ALWAYS, Gtk::POLICY_ALWAYS);

  Gtk::Notebook *pages = kit.group_notebook();
  layout_kit::add_page(*pages, *infrastructure_setup, *kit.caption(N_("Setup"), 0.5, 0.5));
  layout_kit::add_page(*pages, configuration, *kit.caption(N_("Configuration"), 0.5, 0.5));
  layout_kit::add_page(*pages, *slot_monitor, *kit.caption(N_("Slot Monitor"), 0.5, 0.5));

  // The notebook keeps its natural height when the window grows.
  infrastructure_box = kit.make<Gtk::VBox>(false, 0);
  infrastructure_box->pack_start(*tools, Gtk::PACK_SHRINK);
  infrastructure_box->pack_start(*pages, Gtk::PACK_SHRINK);
  return *infrastructure_box;
}

Gtk::Widget &main_corvan_glade::build_configuration(layout_kit &kit) {
  // A: the database location, never sensitive; the window class shows the location in some modes.
  database_button = kit.image_button(*stock_image(kit, "gtk-harddisk", Gtk::ICON_SIZE_BUTTON), N_("Database"));
  database_button->set_flags(Gtk::CAN_FOCUS);
  Gtk::EventBox *database_button_box = kit.make<Gtk::EventBox>();
  database_button_box->add(*database_button);
  // A long path keeps its file name in view.
  database_path_label = kit.caption(N_("..."));
  database_path_label->set_ellipsize(Pango::ELLIPSIZE_START);
  Gtk::HBox *database_row = kit.make<Gtk::HBox>(false, 5);
  database_row->pack_start(*database_button_box, Gtk::PACK_SHRINK);
  database_row->pack_start(*database_path_label, Gtk::PACK_EXPAND_WIDGET);
  database_location_frame = kit.row_frame(N_("<b>Database Location</b>"), *database_row, Gtk::PACK_SHRINK);
  database_location_frame->get_label_widget()->set_sensitive(false);
  kit.leave_hidden(*database_location_frame);
  Gtk::Frame *base = kit.aligned_frame(N_("<b>base configuration</b>"), *database_location_frame);
  base->set_border_width(5);
  base->set_sensitive(false);

  // B: the wrench's flag byte, bit by bit, and its lock; the window class shows them in some modes.
  std::vector<layout_kit::Tool> flag_items;
  for (const FlagCheck &flag : flag_checks) {
    Gtk::CheckButton *check = kit.check(flag.label);
    this->*flag.member = check;
    flag_items.push_back(layout_kit::item(*kit.holding(*check)));
  }
  // No overflow arrow: a check in a tool item has no entry in its menu, so a folded flag could not
  // be reached; the toolbar asks for the height of all eight.
  flags_toolbar = kit.toolbar(flag_items, false);
  flags_toolbar->set_orientation(Gtk::ORIENTATION_VERTICAL);
  std::vector<layout_kit::Cell> lock_cells;
  for (unsigned row = 0; row < 3; ++row) {
    Gtk::Button *button = kit.make<Gtk::Button>(layout_text(lock_rows[row].command));
    button->set_flags(Gtk::CAN_FOCUS);
    button->set_relief(Gtk::RELIEF_NORMAL);
    this->*lock_rows[row].button = button;
    Gtk::Label *answer = kit.caption(lock_rows[row].no_answer);
    this->*lock_rows[row].answer = answer;
    lock_cells.push_back({button, row, 0});
    lock_cells.push_back({answer, row, 1});
  }
  Gtk::Table *lock_table = kit.grid(false, 0, 0, lock_cells);
  lock_table->set_border_width(0);
  locking_frame = kit.aligned_frame(N_("<b>LOCKING</b>"), *lock_table);
  Gtk::HBox *debug_row = kit.make<Gtk::HBox>(false, 0);
  debug_row->pack_start(*flags_toolbar, Gtk::PACK_SHRINK);
  debug_row->pack_start(*locking_frame, Gtk::PACK_EXPAND_WIDGET);
  debug_flags_frame = kit.aligned_frame(N_("<b>DEBUG: FLAGS</b>"), *debug_row);
  kit.leave_hidden(*debug_flags_frame);
  for (Gtk::Frame *inner : {database_location_frame, locking_frame, debug_flags_frame})
    inner->set_shadow_type(Gtk::SHADOW_NONE);
  Gtk::VBox *device_rows = kit.make<Gtk::VBox>(false, 0);
  device_rows->pack_start(*debug_flags_frame, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Frame *device = kit.aligned_frame(N_("<b>connected device</b>"), *device_rows);
  device->set_border_width(5);

  // C: the assembly options, never sensitive and read by nothing.
  std::vector<layout_kit::Tool> toggles;
  for (const AssemblyToggle &option : assembly_toggles) {
    Gtk::Image *icon = stock_image(kit, option.stock_id, Gtk::ICON_SIZE_LARGE_TOOLBAR);
    Gtk::ToggleToolButton *toggle = kit.make<Gtk::ToggleToolButton>(*icon, layout_text(option.label));
    toggle->set_is_important(true);
    toggle->set_homogeneous(true);
    toggle->set_expand(false);
    toggle->set_active(false);
    if (option.member) this->*option.member = toggle;
    toggles.push_back(layout_kit::item(*toggle));
  }
  Gtk::Toolbar *assembly_tools = kit.toolbar(toggles);
  assembly_tools->set_border_width(5);
  Gtk::HBox *assembly_row = kit.make<Gtk::HBox>(false, 0);
  assembly_row->pack_start(*assembly_tools, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Frame *assembly = kit.aligned_frame(N_("<b>assembly</b>"), *assembly_row);
  assembly->set_border_width(5);
  assembly->set_sensitive(false);

  // B takes the spare height, also while it is empty.
  Gtk::VBox *page = kit.make<Gtk::VBox>(false, 0);
  page->pack_start(*base, Gtk::PACK_SHRINK);
  page->pack_start(*device, Gtk::PACK_EXPAND_WIDGET);
  page->pack_start(*assembly, Gtk::PACK_SHRINK);
  return *page;
}
