/*
 * Builds the main window in one pass inside the constructor, using a layout_kit that lives only
 * that long. The header, navigation buttons, information column and six pages are built first,
 * then the containers that hold them, then the window settings, showing and handler connection.
 * Placement comes from data: navigation_cells positions the navigation table's children, while
 * radio_members and direct_rows say which member receives which widget. The destructor deletes the
 * widgets listed in owned, then shared_data.
 */
#include "app/generated/main_corvan_glade.h"

#include "app/generated/layout_kit.h"
#include "rules/layout_text.h"
#include "rules/main_navigation.h"

namespace {

// Stretch::none, and any value the switch does not list, maps to no options, so the child neither
// expands nor fills.
Gtk::AttachOptions attach_options(Stretch stretch) {
  switch (stretch) {
    case Stretch::fill:
      return Gtk::FILL;
    case Stretch::expand_fill:
      return Gtk::EXPAND | Gtk::FILL;
    case Stretch::none:
      break;
  }
  return Gtk::AttachOptions(0);
}

// Where each radio goes, in the order of NavigationChild.
Gtk::RadioButton *main_corvan_glade::*const radio_members[] = {
    &main_corvan_glade::settings_radio, &main_corvan_glade::database_radio, &main_corvan_glade::fastener_data_radio,
    &main_corvan_glade::messages_radio, &main_corvan_glade::start_radio,
};

// A row of the Direct Input group below "Extension": a caption and the value beside it.
struct DirectRow {
  // Untranslated text marked with N_; caption or markup_caption translates it when the label is
  // made.
  const char *caption;
  // True for the angle rows, whose <i>α</i> must be drawn in italics rather than shown as tags.
  bool markup;
  Gtk::Label *main_corvan_glade::*value;
  // Null except for M-, the one row whose caption the window also keeps as a member.
  Gtk::Label *main_corvan_glade::*caption_member;
};

// Rows are attached in this order starting from table row 5: Alert at row 5, M- at row 6, and so
// on down to Mf at row 12.
const DirectRow direct_rows[] = {
    {N_("Alert"), false, &main_corvan_glade::direct_alert_label, nullptr},
    {N_("M-"), false, &main_corvan_glade::direct_m_minus_label, &main_corvan_glade::direct_m_minus_caption},
    {N_("MT"), false, &main_corvan_glade::direct_mt_label, nullptr},
    {N_("M+"), false, &main_corvan_glade::direct_m_plus_label, nullptr},
    {N_("<i>α</i>-"), true, &main_corvan_glade::direct_angle_minus_label, nullptr},
    {N_("<i>α</i>T"), true, &main_corvan_glade::direct_angle_target_label, nullptr},
    {N_("<i>α</i>+"), true, &main_corvan_glade::direct_angle_plus_label, nullptr},
    {N_("Mf"), false, &main_corvan_glade::direct_mf_label, nullptr},
};

}  // namespace

main_corvan_glade::main_corvan_glade() : Gtk::Window(Gtk::WINDOW_TOPLEVEL) {
  // 1. The window itself and the record its embedded parts share.
  self_window = this;
  // Made before any builder runs, because embedded parts such as easy_frame receive the pointer;
  // the destructor deletes it.
  shared_data = new glade_shared_data(*this);

  // 2 and 3. Every widget made, configured and packed, each container after its children.
  layout_kit kit(tooltips);
  Gtk::Widget &header = build_header(kit);
  build_navigation_buttons(kit);
  Gtk::Widget &information = build_information(kit);
  // Entry i must be the page for MainPage(i), because the loop below names each tab with
  // main_page_tab(MainPage(i)).
  Gtk::Widget *const pages[main_page_count] = {
      &build_home_page(kit),     &build_presets_page(kit),  &build_database_page(kit),
      &build_fastener_data_page(kit), &build_messages_page(kit), &build_infrastructure_page(kit),
  };

  main_notebook = kit.make<Gtk::Notebook>();
  for (int page = 0; page < main_page_count; ++page) {
    // No tab expands, and every tab except the last also fills. The tabs are hidden below, so this
    // only matters if they are shown again.
    const bool last = page == main_page_count - 1;
    layout_kit::add_page(*main_notebook, *pages[page], *kit.caption(main_page_tab(MainPage(page)), 0.5, 0.5), false,
                         !last);
  }
  // With its tabs hidden, the notebook offers the user no way to change pages itself.
  main_notebook->set_show_tabs(false);
  main_notebook->set_show_border(false);
  main_notebook->set_tab_pos(Gtk::POS_TOP);
  main_notebook->set_scrollable(false);
  main_notebook->unset_flags(Gtk::CAN_FOCUS);

  navigation_table = kit.table(true, 8, 8, 0);
  // Indexed by static_cast<int>(cell.child), so the order here must follow NavigationChild: index
  // 0 is settings_radio and index 8 is main_notebook.
  Gtk::Widget *const cells[] = {settings_radio, database_radio,         fastener_data_radio, messages_radio, start_radio,
                                save_parameters_button, read_again_button, &information,      main_notebook};
  // Each cell spans columns [left, right) and rows [top, bottom), with the Stretch for each axis
  // converted by attach_options.
  for (const NavigationCell &cell : navigation_cells)
    layout_kit::attach(*navigation_table, *cells[static_cast<int>(cell.child)], cell.left, cell.right, cell.top,
                       cell.bottom, attach_options(cell.x), attach_options(cell.y));

  default_box = kit.make<Gtk::VBox>(false, 8);
  default_box->pack_start(header, Gtk::PACK_SHRINK);
  default_box->pack_start(*navigation_table, Gtk::PACK_EXPAND_WIDGET);

  // Insensitive and hidden until the window class brings the easy mode forward.
  easy_frame = kit.make_hidden<cv_easy>(shared_data);

  top_notebook = kit.make<Gtk::Notebook>();
  // Page 0 is the default layout and page 1 is the easy-mode frame; with the tabs hidden, only
  // code can switch between them.
  layout_kit::add_page(*top_notebook, *default_box, *kit.caption(N_("default"), 0.5, 0.5), true, true);
  layout_kit::add_page(*top_notebook, *easy_frame, *kit.caption(N_("easy"), 0.5, 0.5), false, true);
  top_notebook->set_border_width(8);
  top_notebook->set_show_tabs(false);
  top_notebook->set_show_border(false);
  top_notebook->set_tab_pos(Gtk::POS_TOP);
  top_notebook->set_scrollable(false);
  top_notebook->unset_flags(Gtk::CAN_FOCUS);

  // 4. The window: no default size, it takes what its contents request.
  set_title(layout_text(N_("Corvanteril")));
  set_modal(false);
  property_window_position() = Gtk::WIN_POS_CENTER;
  set_resizable(true);
  property_destroy_with_parent() = false;
  add(*top_notebook);

  // 5. What is visible from the start, then the window.
  kit.show_made();
  // The window is shown only after show_made has shown its children, so it first appears with its
  // whole visible tree.
  show();

  // 6. The handlers are connected last, so none runs while the window is being built.
  connect_handlers();
}

main_corvan_glade::~main_corvan_glade() {
  // The notebooks switch pages while they are torn down, and the window class is gone by now.
  switch_page_connection.disconnect();
  // The window deletes these itself; a member that a builder left null is harmless here, since
  // deleting null does nothing.
  Gtk::Widget *const owned[] = {
      tree_wrench_sequences, tree_database_sequences, calibration_datewin, tara_check_combo, wrench_language_combo,
      program_language_combo, tree_sequences, tree_sequence_steps, tree_fasteners, tree_results, filter_to_datewin,
      filter_from_datewin, cumulation_combo, tree_messages, tree_slot_monitor,
  };
  for (Gtk::Widget *widget : owned) delete widget;
  delete shared_data;
}

Gtk::Widget &main_corvan_glade::build_header(layout_kit &kit) {
  logo_image = kit.picture(Picture::logo);
  logo_image->set_alignment(0, 0.5);
  // Aligned at 0.9, near the right end of its expanding cell and next to the plug pictures.
  device_name_label = kit.value_label(0.9, 0.5);
  device_name_label->set_justify(Gtk::JUSTIFY_RIGHT);
  disconnected_image = kit.picture(Picture::unplugged);
  disconnected_image->set_alignment(1, 0.5);
  // Made hidden and never recorded, so show_made skips it and the header starts with only the
  // unplugged picture.
  connected_image = kit.make_hidden<Gtk::Image>(decode_picture(Picture::plugged));
  connected_image->set_alignment(1, 0.5);

  Gtk::HBox *state = kit.make<Gtk::HBox>(false, 0);
  state->pack_start(*device_name_label, Gtk::PACK_EXPAND_WIDGET);
  state->pack_start(*disconnected_image, Gtk::PACK_SHRINK);
  state->pack_start(*connected_image, Gtk::PACK_SHRINK);
  Gtk::HBox *row = kit.make<Gtk::HBox>(false, 0);
  row->pack_start(*logo_image, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*state, Gtk::PACK_EXPAND_WIDGET);
  return *row;
}

// All radios share one group, so activating one deactivates the rest; set_mode(false) draws them
// as plain toggle buttons without an indicator, and only the home page's radio starts active.
void main_corvan_glade::build_navigation_buttons(layout_kit &kit) {
  Gtk::RadioButton::Group group;
  for (const NavigationRadio &radio_row : navigation_radios) {
    Gtk::RadioButton *radio = kit.make<Gtk::RadioButton>(group, layout_text(radio_row.label));
    radio->set_mode(false);
    radio->set_relief(Gtk::RELIEF_NORMAL);
    radio->set_size_request(radio_row.width, radio_row.height);
    radio->set_active(radio_row.page == MainPage::home);
    // radio_members maps the row's NavigationChild to the member that stores the radio; for
    // example, child 0 goes to settings_radio.
    this->*radio_members[static_cast<int>(radio_row.child)] = radio;
  }

  save_parameters_button = kit.image_button(*kit.picture(Picture::load_into_wrench), "");
  save_parameters_button->set_size_request(47, 45);
  read_again_button = kit.make<Gtk::Button>();
  read_again_button->add(*kit.picture(Picture::save_to_pc));
  read_again_button->set_size_request(68, 45);
  for (Gtk::Button *button : {save_parameters_button, read_again_button}) {
    button->set_relief(Gtk::RELIEF_NORMAL);
    button->set_sensitive(false);
  }
}

Gtk::Widget &main_corvan_glade::build_information(layout_kit &kit) {
  Gtk::Widget &wrench = build_wrench_information(kit);
  Gtk::Widget &direct = build_direct_input(kit);
  Gtk::VBox *column = kit.make<Gtk::VBox>(false, 8);
  column->pack_start(wrench, Gtk::PACK_SHRINK);
  column->pack_start(direct, Gtk::PACK_EXPAND_WIDGET);
  return *column;
}

Gtk::Widget &main_corvan_glade::build_wrench_information(layout_kit &kit) {
  serial_number_caption = kit.caption(N_("Serial Number"));
  serial_number_label = kit.value_label();
  Gtk::Label *nominal_caption = kit.caption(N_("Nominal Value"), 0, 1);
  // A caption aligned to its bottom in a 23-pixel-tall cell sits directly above the value in the
  // next row.
  nominal_caption->set_size_request(-1, 23);
  nominal_value_label = kit.value_label(0, 0);
  Gtk::Label *identity_caption = kit.caption(N_("Identity Number"), 0, 1);
  identity_caption->set_size_request(-1, 23);
  identity_number_entry = kit.entry(16, false);
  identity_number_entry->set_width_chars(16);
  identity_number_entry->set_size_request(150, -1);

  Gtk::Table *table = kit.table(false, 3, 0, 3);
  Gtk::Widget *const rows[] = {serial_number_caption, serial_number_label, nominal_caption,
                               nominal_value_label,   identity_caption,    identity_number_entry};
  // One column with one widget per row, rows 0 to 5 in the order of the array.
  for (unsigned row = 0; row < 6; ++row) layout_kit::attach(*table, *rows[row], 0, 1, row, row + 1);

  Gtk::Label *tab = kit.caption(N_("Torque Wrench\nInformation"), 0, 0.5);
  Gtk::Notebook *group = kit.group_notebook();
  layout_kit::add_page(*group, *table, *tab, true, false);
  group->set_show_border(false);
  group->set_size_request(154, 189);
  return *group;
}

Gtk::Widget &main_corvan_glade::build_direct_input(layout_kit &kit) {
  Gtk::Table *table = kit.table(false, 3, 5, 3);
  Gtk::Label *method_caption = kit.caption(N_("Measurement Method"), 0, 0);
  method_caption->set_line_wrap(true);
  direct_method_label = kit.value_label();
  Gtk::Label *mode_caption = kit.caption(N_("Mode"), 0, 1);
  mode_caption->set_size_request(-1, 25);
  direct_mode_label = kit.value_label();
  Gtk::Widget *const wide[] = {method_caption, direct_method_label, mode_caption, direct_mode_label};
  // The four top rows, 0 to 3, span both columns.
  for (unsigned row = 0; row < 4; ++row) layout_kit::attach(*table, *wide[row], 0, 2, row, row + 1);

  Gtk::Label *extension_caption = kit.caption(N_("Extension"), 0, 0.8);
  direct_extension_label = kit.value_label(0, 0.8);
  for (Gtk::Label *label : {extension_caption, direct_extension_label}) label->set_size_request(-1, 28);
  layout_kit::attach(*table, *extension_caption, 0, 1, 4, 5);
  // Only this value expands horizontally, so column 1 takes any extra width.
  layout_kit::attach(*table, *direct_extension_label, 1, 2, 4, 5, Gtk::EXPAND | Gtk::FILL);

  // The direct_rows follow from here: their eight rows take rows 5 to 12, which makes the table 13
  // rows tall.
  unsigned row = 5;
  for (const DirectRow &direct : direct_rows) {
    Gtk::Label *caption = direct.markup ? kit.markup_caption(direct.caption) : kit.caption(direct.caption);
    caption->set_size_request(-1, 25);
    if (direct.caption_member) this->*direct.caption_member = caption;
    Gtk::Label *value = kit.value_label();
    this->*direct.value = value;
    layout_kit::attach(*table, *caption, 0, 1, row, row + 1);
    layout_kit::attach(*table, *value, 1, 2, row, row + 1);
    ++row;
  }

  Gtk::Label *tab = kit.caption(N_("Direct Input"), 0.5, 0.5);
  tab->set_justify(Gtk::JUSTIFY_CENTER);
  Gtk::Notebook *group = kit.group_notebook();
  layout_kit::add_page(*group, *table, *tab);
  group->set_show_border(false);
  group->set_size_request(159, -1);
  return *group;
}
