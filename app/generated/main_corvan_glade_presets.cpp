// The Presets page: the direct preset in the fastener panel, the device settings of the wrench and
// the program settings, each a page of the inner notebook.

#include "rules/build_description.h"
#include "app/generated/layout_kit.h"
#include "app/generated/main_corvan_glade.h"
#include "rules/layout_text.h"
#include "app/torque_settings_dialog.h"

#include <vector>

namespace {

// Attach options for the grid cells: none neither expands nor fills, expand takes spare room
// without filling it, and expand_fill does both.
const Gtk::AttachOptions none = Gtk::AttachOptions(0);
const Gtk::AttachOptions expand = Gtk::EXPAND;
const Gtk::AttachOptions expand_fill = Gtk::EXPAND | Gtk::FILL;

// A tab caption of the inner notebook, `width` pixels wide when given.
Gtk::Label *tab(layout_kit &kit, const char *text, int width = -1) {
  // The caption is centred both ways. With the default width of -1 the size request stays unset,
  // so the tab is only as wide as its text, as the Program Settings tab is.
  Gtk::Label *label = kit.caption(text, 0.5, 0.5);
  label->set_size_request(width, -1);
  return label;
}

}  // namespace

// Both builders run before any page is added, since each one fills the members it names; the pages
// then go into the inner notebook in tab order: preset panel, device settings, program settings.
Gtk::Widget &main_corvan_glade::build_presets_page(layout_kit &kit) {
  // The panel shows itself; the window class binds it.
  preset_panel = kit.embed<torque_settings_dialog>(shared_data);
  Gtk::Widget &device = build_device_settings(kit);
  Gtk::Widget &program = build_program_settings(kit);

  // The first two tabs ask for 150 pixels each; the third keeps its natural width.
  Gtk::Notebook *inner = kit.group_notebook();
  layout_kit::add_page(*inner, *preset_panel, *tab(kit, N_("Direct Presets"), 150));
  layout_kit::add_page(*inner, device, *tab(kit, N_("Device Settings"), 150));
  layout_kit::add_page(*inner, program, *tab(kit, N_("Program Settings")));

  // The inner notebook goes alone into a non-homogeneous box, where it takes all the room.
  Gtk::VBox *page = kit.make<Gtk::VBox>(false, 0);
  page->pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  return *page;
}

// Lays out two equal columns: on the left calibration, data saving, vibrator, auto power-off,
// password and the hidden tara check; on the right device info, wrench language and factory
// defaults. Each control is stored in its member.
Gtk::Widget &main_corvan_glade::build_device_settings(layout_kit &kit) {
  // Next Calibration. The window class keeps the Reset check sensitive only while the cycles count,
  // and the cycles only while Reset is ticked; the start agrees.
  calibration_date_check = kit.check(N_("Date of next calibration"));
  calibration_date_check->set_active(true);
  calibration_datewin = kit.own<datewin>();
  cycles_check = kit.check(N_("Cycles to next calibration"));
  // The cycles count starts at 5000 within 0 to 30000 and begins insensitive while its check is
  // unticked.
  cycles_spin = kit.spin(5000, 0, 30000, true, 80);
  cycles_spin->set_sensitive(false);
  // Reset has no text of its own and a 20-pixel width; its caption is a separate label beside it,
  // so the tip belongs to the check alone.
  reset_loads_check = kit.check("");
  reset_loads_check->set_size_request(20, -1);
  reset_loads_check->set_sensitive(false);
  kit.tip(*reset_loads_check, N_("reset loads counter at next save"));
  Gtk::Label *reset_caption = kit.caption(N_("Reset"), 0.5, 0.5);
  Gtk::HBox *reset = kit.make<Gtk::HBox>(false, 0);
  reset->pack_start(*reset_loads_check, Gtk::PACK_SHRINK);
  reset->pack_start(*reset_caption, Gtk::PACK_SHRINK);
  // A homogeneous box, so the spin and the Reset pair each get half the width; expand-padding
  // centres the spin in its half.
  Gtk::HBox *cycles = kit.make<Gtk::HBox>(true, 0);
  cycles->pack_start(*cycles_spin, Gtk::PACK_EXPAND_PADDING);
  cycles->pack_start(*reset, Gtk::PACK_SHRINK);
  // Two rows: the date check beside its date field, and the cycles check beside the cycles spin
  // with Reset.
  const std::vector<layout_kit::Cell> calibration_cells = {
      {calibration_date_check, 0, 0, expand_fill},
      {calibration_datewin, 0, 1, expand, Gtk::FILL},
      {cycles_check, 1, 0, expand_fill},
      {cycles, 1, 1, expand, Gtk::FILL},
  };
  Gtk::Notebook *calibration = kit.group(N_("Next Calibration"), *kit.grid(true, 5, 5, calibration_cells));

  // The border of 5 pads the lone check inside its group; the vibrator check gets the same border.
  save_data_check = kit.check(N_("Save Data"));
  save_data_check->set_border_width(5);
  Gtk::Notebook *save_data = kit.group(N_("Save Fastener Data"), *save_data_check);

  vibrator_check = kit.check(N_("Vibrator active"));
  vibrator_check->set_border_width(5);
  // Unlike its neighbouring groups, this one is kept in a member; it is left hidden.
  vibrator_notebook = kit.group(N_("Vibrator Usage"), *vibrator_check);
  kit.leave_hidden(*vibrator_notebook);

  // The spin starts at 15 minutes within 0 to 60, and the note below it states what 0 means.
  power_off_spin = kit.spin(15, 0, 60, false, 160);
  Gtk::Label *power_off_note = kit.markup_caption(N_("<small>0 = Auto Power-Off deactivated</small>"), 0.08);
  // The note sits under the spin in the second row, which leaves the cell under Minutes empty.
  const std::vector<layout_kit::Cell> power_off_cells = {
      {kit.caption(N_("Minutes")), 0, 0, expand_fill},
      {power_off_spin, 0, 1, expand},
      {power_off_note, 1, 1, expand},
  };
  Gtk::Notebook *power_off = kit.group(N_("Auto Power-Off"), *kit.grid(true, 5, 5, power_off_cells));

  password_check = kit.check(N_("Password activated"));
  password_box = kit.make<Gtk::HBox>(false, 0);
  // The loop runs over pointers to the members, so each new spin is stored in its member. Each
  // digit runs from 0 to 9 and is 40 pixels wide, and the four together fill the 160-pixel box.
  for (Gtk::SpinButton **digit :
       {&password_digit1_spin, &password_digit2_spin, &password_digit3_spin, &password_digit4_spin}) {
    *digit = kit.spin(0, 0, 9, true, 40);
    password_box->pack_start(**digit, Gtk::PACK_SHRINK);
  }
  password_box->set_size_request(160, -1);
  // The digits start insensitive, matching the password check, which starts unticked.
  password_box->set_sensitive(false);
  // Homogeneous with spacing 5, so the check and the digit box share the row in equal halves.
  Gtk::HBox *password_row = kit.make<Gtk::HBox>(true, 5);
  password_row->set_border_width(5);
  password_row->pack_start(*password_check, Gtk::PACK_EXPAND_WIDGET);
  password_row->pack_start(*password_box, Gtk::PACK_SHRINK);
  Gtk::Notebook *password = kit.group(N_("Password Protection"), *password_row);

  // Not shown and never sensitive; the combo still carries its level to the wrench.
  tara_check_combo = kit.own<Gtk::ComboBoxText>();
  // The combo sits in an event box with a visible window of its own. That window lies below the
  // combo, since above_child is false.
  Gtk::EventBox *tara_box = kit.make<Gtk::EventBox>();
  tara_box->set_visible_window(true);
  tara_box->set_above_child(false);
  tara_box->add(*tara_check_combo);
  Gtk::Label *tara_caption = kit.caption(N_("Check tara misplacement"));
  Gtk::HBox *tara_row = kit.make<Gtk::HBox>(true, 5);
  tara_row->pack_start(*tara_caption, Gtk::PACK_EXPAND_WIDGET);
  tara_row->pack_start(*tara_box, Gtk::PACK_EXPAND_PADDING);
  Gtk::Frame *tara = kit.row_frame(N_("<b>Tara Check</b>"), *tara_row, Gtk::PACK_EXPAND_PADDING);
  tara->set_sensitive(false);
  kit.leave_hidden(*tara);

  // Non-homogeneous, so the five groups share the spare height while the tara frame keeps its
  // natural height.
  Gtk::VBox *left = kit.make<Gtk::VBox>(false, 8);
  for (Gtk::Widget *group : {calibration, save_data, vibrator_notebook, power_off, password})
    left->pack_start(*group, Gtk::PACK_EXPAND_WIDGET);
  left->pack_start(*tara, Gtk::PACK_SHRINK);

  // The three version entries are made 160 pixels wide and insensitive, so the user cannot edit
  // them.
  firmware_version_entry = kit.entry(0, true);
  bootloader_version_entry = kit.entry(0, true);
  hardware_version_entry = kit.entry(0, true);
  for (Gtk::Entry *version : {firmware_version_entry, bootloader_version_entry, hardware_version_entry}) {
    version->set_size_request(160, -1);
    version->set_sensitive(false);
  }
  // The bootloader caption is held at 160 pixels as well, the same width as the entries.
  Gtk::Label *bootloader_caption = kit.caption(N_("Bootloader Version"));
  bootloader_caption->set_size_request(160, -1);
  // Each version's caption shares its row with its entry. The entries use none, so they neither
  // expand nor fill.
  const std::vector<layout_kit::Cell> device_info_cells = {
      {kit.caption(N_("Firmware Version")), 0, 0}, {bootloader_caption, 1, 0},
      {kit.caption(N_("Hardware Version")), 2, 0}, {firmware_version_entry, 0, 1, none},
      {bootloader_version_entry, 1, 1, none},      {hardware_version_entry, 2, 1, none},
  };
  Gtk::Notebook *device_info = kit.group(N_("Device Info"), *kit.grid(false, 5, 5, device_info_cells));

  wrench_language_combo = kit.own<Gtk::ComboBoxText>();
  const std::vector<layout_kit::Cell> wrench_language_cells = {
      {kit.caption(N_("Language")), 0, 0, none},
      {wrench_language_combo, 0, 1, expand, Gtk::FILL},
  };
  Gtk::Notebook *wrench_language = kit.group(N_("Wrench Language"), *kit.grid(false, 5, 5, wrench_language_cells));

  // Made sensitive by the window class together with the two transfer buttons.
  set_defaults_button = kit.make<Gtk::Button>();
  set_defaults_button->add(*kit.picture(Picture::factory_defaults));
  set_defaults_button->set_relief(Gtk::RELIEF_NORMAL);
  set_defaults_button->set_flags(Gtk::CAN_FOCUS);
  set_defaults_button->set_sensitive(false);
  kit.tip(*set_defaults_button, N_("set device setting to factory defaults"));
  const std::vector<layout_kit::Cell> defaults_cells = {
      {kit.caption(N_("Set to defaults")), 0, 0},
      {set_defaults_button, 0, 1, expand},
  };
  Gtk::Notebook *defaults = kit.group(N_("Factory Defaults"), *kit.grid(false, 5, 5, defaults_cells));

  // Homogeneous, so the three right-hand groups get equal heights.
  Gtk::VBox *right = kit.make<Gtk::VBox>(true, 8);
  for (Gtk::Widget *group : {device_info, wrench_language, defaults})
    right->pack_start(*group, Gtk::PACK_EXPAND_WIDGET);

  // Two columns of equal width.
  Gtk::HBox *columns = kit.make<Gtk::HBox>(true, 8);
  columns->pack_start(*left, Gtk::PACK_EXPAND_WIDGET);
  columns->pack_start(*right, Gtk::PACK_EXPAND_WIDGET);
  return *columns;
}

// Stacks three groups of equal height: the version numbers, the program language and the fastener
// data options.
Gtk::Widget &main_corvan_glade::build_program_settings(layout_kit &kit) {
  version_label = kit.value_label();
  // The version label sits in an event box with a visible window below it. The tip with the build
  // description is set on the box, not on the label.
  version_event_box = kit.make<Gtk::EventBox>();
  version_event_box->set_visible_window(true);
  version_event_box->set_above_child(false);
  version_event_box->add(*version_label);
  kit.tip(*version_event_box, build_description().c_str());
  revision_label = kit.value_label();
  db_revision_label = kit.value_label();
  const std::vector<layout_kit::Cell> version_cells = {
      {kit.caption(N_("Version")), 0, 0},     {version_event_box, 0, 1, Gtk::FILL, Gtk::FILL},
      {kit.caption(N_("Revision")), 1, 0},    {revision_label, 1, 1},
      {kit.caption(N_("DB-Revision")), 1, 2}, {db_revision_label, 1, 3},
  };
  Gtk::Notebook *version = kit.group(N_("Version"), *kit.grid(true, 5, 50, version_cells));

  // The homogeneous tables keep their empty second row and column.
  program_language_combo = kit.own<Gtk::ComboBoxText>();
  const std::vector<layout_kit::Cell> language_cells = {
      {kit.caption(N_("Language")), 0, 0},
      {program_language_combo, 0, 1, Gtk::FILL, Gtk::FILL},
  };
  Gtk::Notebook *language = kit.group(N_("Program Language"), *kit.grid(true, 5, 50, language_cells));

  // Both checks are kept in members, as is their group in fastener_data_notebook.
  delete_on_connect_check = kit.check(N_("delete data on connect"));
  kit.tip(*delete_on_connect_check, N_("delete fastener data on device automaticaly and do not ask"));
  save_assembly_object_check = kit.check(N_("save assembly object data"));
  kit.tip(*save_assembly_object_check, N_("Ask for an assembly object identifier and link it with fastener data"));
  const std::vector<layout_kit::Cell> fastener_data_cells = {
      {delete_on_connect_check, 0, 0},
      {save_assembly_object_check, 1, 0},
  };
  fastener_data_notebook = kit.group(N_("Fastener Data"), *kit.grid(true, 5, 5, fastener_data_cells));

  // Homogeneous with spacing 8, so version, language and fastener data share the height equally.
  Gtk::VBox *page = kit.make<Gtk::VBox>(true, 8);
  for (Gtk::Widget *group : {version, language, fastener_data_notebook})
    page->pack_start(*group, Gtk::PACK_EXPAND_WIDGET);
  return *page;
}
