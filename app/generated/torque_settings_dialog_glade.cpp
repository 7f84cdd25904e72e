/*
 * Builds the direct-preset panel: a VBox with a toolbar that switches every setting on or off,
 * above a homogeneous 3x2 table of six group boxes. Each group box is a one-page notebook over a
 * table whose rows put a switch in column 0, a caption in column 1 and the field from column 2 on.
 * The constructor creates every member widget with its starting value, lays them out and shows
 * them. Only then does it connect their signals to the class's handlers, so none of the starting
 * values set here reaches a handler. The combo boxes are made with plain new and freed in the
 * destructor; every other widget goes through Gtk::manage.
 */
#include "app/generated/torque_settings_dialog_glade.h"

#include "app/pictures.h"
#include "Hooks/i18n.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/notebook.h>
#include <gtkmm/stock.h>
#include <gtkmm/table.h>
#include <gtkmm/toolitem.h>

#include <initializer_list>

namespace {

// Attach options: E expands, F fills and EF does both. ESF also lets the cell shrink below its
// request, while none does none of these.
const Gtk::AttachOptions none = Gtk::AttachOptions(0);
const Gtk::AttachOptions E = Gtk::EXPAND;
const Gtk::AttachOptions F = Gtk::FILL;
const Gtk::AttachOptions EF = Gtk::EXPAND | Gtk::FILL;
const Gtk::AttachOptions ESF = Gtk::EXPAND | Gtk::SHRINK | Gtk::FILL;

// A label as every label of the panel starts: plain text, left-justified, unwrapped, unselectable.
Gtk::Label *new_label(const char *text, float xalign, int xpad, int width = -1) {
  // All text goes through norvane_tr, including symbols such as "+" and "=". A width of -1 leaves
  // the size request unset.
  auto *label = Gtk::manage(new Gtk::Label(norvane_tr(text)));
  label->set_use_markup(false);
  label->set_use_underline(false);
  label->set_justify(Gtk::JUSTIFY_LEFT);
  label->set_line_wrap(false);
  label->set_selectable(false);
  label->set_alignment(xalign, 0.5);
  label->set_padding(xpad, 0);
  label->set_size_request(width, -1);
  return label;
}

// A caption in column 1 of a group box. One of a width of its own wraps: a longer translation takes a
// second line instead of being cut off.
Gtk::Label *caption(const char *text, int width = -1) {
  // Captions are left-aligned with 5 pixels of padding. For example, caption("Extension [mm]",
  // 130) wraps within 130 pixels, while caption("Mode") keeps width -1 and stays on one line.
  Gtk::Label *label = new_label(text, 0, 5, width);
  label->set_line_wrap(width > 0);
  return label;
}

// A switch: a toggle without its check mark whose only child is its "gtk-yes" indicator.
Gtk::CheckButton *new_switch(Gtk::Image *&image, int width = -1) {
  // The image is returned through the reference, so the caller's member points at this switch's
  // indicator.
  image = Gtk::manage(new Gtk::Image(Gtk::StockID("gtk-yes"), Gtk::ICON_SIZE_BUTTON));
  image->set_alignment(0.5, 0.5);
  image->set_padding(0, 0);
  auto *button = Gtk::manage(new Gtk::CheckButton());
  button->add(*image);
  // Mode false draws the button as a plain toggle without a check box. Every switch starts active
  // and without relief.
  button->set_mode(false);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_active(true);
  button->set_size_request(width, -1);
  return button;
}

// Holds a spin's starting value, range, step and page increment, then its decimal digits, whether
// it accepts only numbers, its width request and whether it starts sensitive. The constructor
// fills it by position, so its braced lists must follow this field order.
struct SpinSettings {
  double value, lower, upper, step, page;
  int digits;
  bool numeric;
  int width;
  bool sensitive;
};

Gtk::SpinButton *new_spin(const SpinSettings &s) {
  // The adjustment's page size is 0, so the whole range from lower to upper can be reached; the
  // spin climbs at rate 1.
  auto *adjustment = Gtk::manage(new Gtk::Adjustment(s.value, s.lower, s.upper, s.step, s.page, 0));
  auto *spin = Gtk::manage(new Gtk::SpinButton(*adjustment, 1, s.digits));
  spin->set_update_policy(Gtk::UPDATE_ALWAYS);
  spin->set_numeric(s.numeric);
  spin->set_wrap(false);
  spin->set_flags(Gtk::CAN_FOCUS);
  spin->set_size_request(s.width, -1);
  spin->set_sensitive(s.sensitive);
  return spin;
}

// A radio button without a text of its own (a label stands beside it).
Gtk::RadioButton *new_radio(Gtk::RadioButton::Group &group, bool active, bool sensitive) {
  // The first radio built on an empty group starts that group, and each later radio passed the
  // same group object joins it.
  auto *radio = Gtk::manage(new Gtk::RadioButton(group));
  radio->set_mode(true);
  radio->set_relief(Gtk::RELIEF_NORMAL);
  radio->set_flags(Gtk::CAN_FOCUS);
  radio->set_size_request(20, -1);
  // Activating a radio clears the others in its group, so the one passed true ends up active. For
  // example, percent stays active after absolute was given false.
  radio->set_active(active);
  radio->set_sensitive(sensitive);
  return radio;
}

// An HBox packing its children without expansion, except those marked to expand and fill.
Gtk::HBox *hbox(std::initializer_list<std::pair<Gtk::Widget *, bool>> children) {
  // The box is non-homogeneous and has no spacing; each pair's bool chooses expand-widget over
  // shrink.
  auto *box = Gtk::manage(new Gtk::HBox(false, 0));
  for (const auto &child : children)
    box->pack_start(*child.first, child.second ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK, 0);
  return box;
}

Gtk::Table *group_table(int rows, int columns) {
  // Not homogeneous, so each column takes the width of its widest cell. Border and spacings are 5
  // pixels.
  auto *table = Gtk::manage(new Gtk::Table(rows, columns, false));
  table->set_border_width(5);
  table->set_row_spacings(5);
  table->set_col_spacings(5);
  return table;
}

void put(Gtk::Table *table, Gtk::Widget *widget, int column, int row, Gtk::AttachOptions x, Gtk::AttachOptions y,
         int column_span = 1) {
  // The widget covers column_span columns starting at column, in one row, with no padding. For
  // example, column 2 with span 2 covers columns 2 and 3, up to edge 4.
  table->attach(*widget, column, column + column_span, row, row + 1, x, y, 0, 0);
}

// A row of a group box: its switch (none for the rows without one), its caption and its field.
void field_row(Gtk::Table *page, int row, Gtk::CheckButton *row_switch, Gtk::Widget *row_caption, Gtk::Widget *field,
               Gtk::AttachOptions field_x, Gtk::AttachOptions field_y) {
  // Rows without a switch leave column 0 empty, so their captions still line up in column 1.
  if (row_switch) put(page, row_switch, 0, row, F, none);
  put(page, row_caption, 1, row, F, none);
  put(page, field, 2, row, field_x, field_y);
}

// A group box: a one-page notebook whose tab is the group's caption.
Gtk::Notebook *group_box(const char *title, Gtk::Table *page) {
  auto *notebook = Gtk::manage(new Gtk::Notebook());
  notebook->set_tab_pos(Gtk::POS_TOP);
  notebook->set_show_border(true);
  notebook->set_show_tabs(true);
  notebook->set_scrollable(false);
  notebook->set_flags(Gtk::CAN_FOCUS);
  // Expand and fill let the single tab take the notebook's full width.
  notebook->append_page(*page, *new_label(title, 0.5, 0));
  notebook->set_tab_label_packing(*page, true, true, Gtk::PACK_START);
  return notebook;
}

// The widgets of an evaluation group, and how its tolerance spins stretch.
struct EvaluationGroup {
  // The constructor fills this by aggregate initialization, so the field order must match its two
  // braced lists. spin_options is F for the torque group and none for the angle group.
  Gtk::CheckButton *evaluation_switch;
  Gtk::Widget *no_box;
  Gtk::RadioButton *yes, *absolute;
  Gtk::Label *absolute_label;
  Gtk::RadioButton *percent;
  Gtk::Label *upper_caption, *upper_limit;
  Gtk::SpinButton *upper;
  Gtk::Label *upper_value, *lower_caption, *lower_limit;
  Gtk::SpinButton *lower;
  Gtk::Label *lower_value;
  Gtk::AttachOptions spin_options;
};

Gtk::Table *evaluation_page(const EvaluationGroup &g) {
  // Four rows by five columns. Row 0 holds the switch, the Evaluation caption, the No box in
  // column 2 and Yes in column 3. Row 1 holds the absolute and percent choices in columns 2 and 3.
  // Rows 2 and 3 hold the limit caption with its sign in column 1, the spin across columns 2 and
  // 3, and the value label in column 4.
  Gtk::Table *page = group_table(4, 5);
  field_row(page, 0, g.evaluation_switch, caption(N_("Evaluation")), g.no_box, F, F);
  put(page, hbox({{g.yes, false}, {new_label(N_("Yes"), 0, 0), false}}), 3, 0, F, F);
  field_row(page, 1, nullptr, caption(N_("Tolerance Mode")), hbox({{g.absolute, false}, {g.absolute_label, false}}), F, F);
  put(page, hbox({{g.percent, false}, {new_label("%", 0.5, 0), false}}), 3, 1, F, F);
  put(page, hbox({{g.upper_caption, false}, {g.upper_limit, true}}), 1, 2, EF, none);
  // Each spin is wrapped alone in a box where it is packed to shrink, so it keeps its natural
  // width across its two-column span.
  put(page, hbox({{g.upper, false}}), 2, 2, g.spin_options, F, 2);
  put(page, g.upper_value, 4, 2, EF, none);
  put(page, hbox({{g.lower_caption, false}, {g.lower_limit, true}}), 1, 3, EF, none);
  put(page, hbox({{g.lower, false}}), 2, 3, g.spin_options, F, 2);
  put(page, g.lower_value, 4, 3, EF, none);
  return page;
}

}  // namespace

torque_settings_dialog_glade::torque_settings_dialog_glade(glade_shared_data *) : Gtk::VBox(false, 0) {
  // Switch toolbar.
  switches_toolbar = Gtk::manage(new Gtk::Toolbar());
  switches_toolbar->set_tooltips(true);
  switches_toolbar->set_toolbar_style(Gtk::TOOLBAR_BOTH_HORIZ);
  switches_toolbar->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  switches_toolbar->set_show_arrow(true);
  auto *title_item = Gtk::manage(new Gtk::ToolItem());
  // The title item is a label padded by 10 pixels and keeps its own width; the loop below makes
  // the two buttons homogeneous.
  title_item->add(*new_label(N_("Switch all Settings"), 0.5, 10));
  title_item->set_homogeneous(false);
  switches_on_button = Gtk::manage(new Gtk::ToolButton(
      *Gtk::manage(new Gtk::Image(Gtk::StockID("gtk-yes"), Gtk::ICON_SIZE_LARGE_TOOLBAR)), ""));
  switches_off_button = Gtk::manage(new Gtk::ToolButton(
      *Gtk::manage(new Gtk::Image(Gtk::StockID("gtk-no"), Gtk::ICON_SIZE_LARGE_TOOLBAR)), ""));
  // The casts give the list one element type, Gtk::ToolItem *.
  for (Gtk::ToolItem *item : {title_item, static_cast<Gtk::ToolItem *>(switches_on_button),
                              static_cast<Gtk::ToolItem *>(switches_off_button)}) {
    item->set_visible_horizontal(true);
    item->set_visible_vertical(true);
    item->set_is_important(false);
    if (item != title_item) item->set_homogeneous(true);
    switches_toolbar->append(*item);
  }

  // Switches.
  operating_mode_switch = new_switch(operating_mode_switch_image, 20);
  method_switch = new_switch(method_switch_image);
  extension_switch = new_switch(extension_switch_image);
  preload_switch = new_switch(preload_switch_image);
  target_angle_switch = new_switch(target_angle_switch_image, 20);
  unit_switch = new_switch(unit_switch_image);
  target_torque_switch = new_switch(target_torque_switch_image, 20);
  torque_evaluation_switch = new_switch(torque_evaluation_switch_image);
  angle_evaluation_switch = new_switch(angle_evaluation_switch_image);
  // The angle evaluation switch starts insensitive, like the angle radios and angle tolerance
  // spins below.
  angle_evaluation_switch->set_sensitive(false);

  // Combo boxes (the panel owns them) and the name.
  mode_combo = new Gtk::ComboBoxText();
  method_combo = new Gtk::ComboBoxText();
  wrench_type_combo = new Gtk::ComboBoxText();
  extension_combo = new Gtk::ComboBoxText();
  unit_combo = new Gtk::ComboBoxText();
  method_combo->set_size_request(160, -1);
  wrench_type_combo->set_size_request(160, -1);
  wrench_type_combo->set_sensitive(false);
  extension_combo->set_size_request(70, -1);
  unit_combo->set_size_request(160, -1);
  // The device-type row appears only for a single fastener; showing the panel's window whole must
  // not bring it up.
  wrench_type_combo->set_no_show_all(true);

  name_entry = Gtk::manage(new Gtk::Entry());
  name_entry->set_visibility(true);
  name_entry->set_editable(true);
  // In GTK, a maximum length of 0 means no limit.
  name_entry->set_max_length(0);
  name_entry->set_has_frame(true);
  name_entry->set_activates_default(false);
  name_entry->set_flags(Gtk::CAN_FOCUS);
  name_entry->grab_focus();

  // Spin buttons.
  alert_spin = new_spin({80, 50, 100, 1, 10, 0, true, 160, true});
  other_extension_spin = new_spin({17.5, 0, 500, 1, 10, 1, false, 70, false});
  target_angle_spin = new_spin({0, 3, 999, 1, 10, 0, true, 160, true});
  preload_spin = new_spin({0, 0, 100, 0.5, 1, 1, true, 160, true});
  target_torque_spin = new_spin({1, 0, 1000, 0.1, 1, 1, true, 160, true});
  torque_lower_spin = new_spin({0, 0, 100, 1, 10, 0, true, 110, true});
  torque_upper_spin = new_spin({0, 0, 100, 1, 10, 0, true, 110, true});
  angle_upper_spin = new_spin({20, 0, 100, 1, 10, 0, true, 110, false});
  angle_lower_spin = new_spin({20, 0, 100, 1, 10, 0, true, 110, false});

  // Toggle buttons.
  other_extension_check = Gtk::manage(new Gtk::CheckButton(norvane_tr("other")));
  other_extension_check->set_mode(true);
  other_extension_check->set_relief(Gtk::RELIEF_NORMAL);
  other_extension_check->set_flags(Gtk::CAN_FOCUS);
  other_extension_check->set_active(false);
  // Four separate groups, so each pair of radios is exclusive only within its own choice.
  // Evaluation starts at No and tolerance mode at percent, for torque and for angle.
  Gtk::RadioButton::Group torque_evaluation_group, torque_mode_group, angle_evaluation_group, angle_mode_group;
  torque_evaluation_no_radio = new_radio(torque_evaluation_group, true, true);
  torque_evaluation_yes_radio = new_radio(torque_evaluation_group, false, true);
  torque_absolute_radio = new_radio(torque_mode_group, false, true);
  torque_percent_radio = new_radio(torque_mode_group, true, true);
  angle_absolute_radio = new_radio(angle_mode_group, false, false);
  angle_evaluation_no_radio = new_radio(angle_evaluation_group, true, false);
  angle_evaluation_yes_radio = new_radio(angle_evaluation_group, false, false);
  angle_percent_radio = new_radio(angle_mode_group, true, false);

  // Labels that are members.
  name_label = caption(N_("Fastener Name"));
  wrench_type_label = caption(N_("Device Type"));
  // The label is hidden from show_all together with the device-type combo.
  wrench_type_label->set_no_show_all(true);
  torque_unit_label = new_label(N_("N·m"), 0.5, 0);
  // The sign labels are right-aligned against their spins, and the value labels start as "=" and
  // are left-aligned. The torque labels are wider than the angle ones.
  torque_upper_limit_label = new_label("+", 1, 0, 100);
  torque_lower_limit_label = new_label("-", 1, 0, 100);
  angle_upper_limit_label = new_label("° +", 1, 0, 70);
  angle_lower_limit_label = new_label("° -", 1, 0, 70);
  torque_upper_value_label = new_label("=", 0, 0, 135);
  torque_lower_value_label = new_label("=", 0, 0, 135);
  angle_upper_value_label = new_label("=", 0, 0, 70);
  angle_lower_value_label = new_label("=", 0, 0, 70);
  angle_upper_limit_caption = caption(N_("Upper Limit"));
  angle_lower_limit_caption = caption(N_("Lower Limit"));

  // Group "Operating Mode".
  Gtk::Table *mode_page = group_table(4, 3);
  mode_page->set_size_request(200, -1);
  Gtk::HBox *method_caption = hbox({{caption(N_("Measurement Method")), false}});
  method_caption->set_size_request(175, -1);
  field_row(mode_page, 0, nullptr, wrench_type_label, wrench_type_combo, EF, F);
  field_row(mode_page, 1, nullptr, name_label, name_entry, EF, none);
  field_row(mode_page, 2, method_switch, method_caption, method_combo, EF, F);
  field_row(mode_page, 3, operating_mode_switch, hbox({{caption(N_("Mode")), false}}), mode_combo, ESF, F);

  // Group "Adaption".
  Gtk::Table *adaption_page = group_table(2, 3);
  Gtk::Image *extension_image = Gtk::manage(new_picture_image(Picture::extension));
  extension_image->set_alignment(0.5, 0.51);
  // Both the extension combo and the box holding the other check with its spin expand, so they
  // share the row.
  extension_box =
      hbox({{extension_combo, true}, {hbox({{other_extension_check, false}, {other_extension_spin, true}}), true}});
  // The extension field is attached with E only, so it gets spare room without filling it; the
  // alert spin is attached the same way.
  field_row(adaption_page, 0, extension_switch,
            hbox({{caption(N_("Extension [mm]"), 130), false}, {extension_image, false}}), extension_box, E, F);
  field_row(adaption_page, 1, nullptr, caption(N_("Alert [%]")), alert_spin, E, none);

  // Group "Torque Wrench Preset".
  Gtk::Table *preset_page = group_table(2, 3);
  field_row(preset_page, 0, unit_switch, caption(N_("Measurement Unit"), 165), unit_combo, E, F);
  field_row(preset_page, 1, target_torque_switch, caption(N_("Target Torque")), target_torque_spin, E, none);

  // Group "Angle Value".
  Gtk::Table *angle_page = group_table(2, 3);
  field_row(angle_page, 0, preload_switch, caption(N_("Preload Torque"), 130), preload_spin, E, none);
  field_row(angle_page, 1, target_angle_switch, caption(N_("Target Angle [ ° ]")), target_angle_spin, E, none);

  // Groups "Torque Evaluation" and "Angle Evaluation", upper limit above lower.
  torque_evaluation_box = hbox({{torque_evaluation_no_radio, false}, {new_label(N_("No"), 0, 0), false}});
  // The braced lists follow EvaluationGroup's field order. The last entry makes the torque spins
  // fill horizontally, while the angle spins do not.
  Gtk::Table *torque_page = evaluation_page({torque_evaluation_switch, torque_evaluation_box,
                                             torque_evaluation_yes_radio, torque_absolute_radio, torque_unit_label,
                                             torque_percent_radio, caption(N_("Upper Limit")), torque_upper_limit_label,
                                             torque_upper_spin, torque_upper_value_label, caption(N_("Lower Limit")),
                                             torque_lower_limit_label, torque_lower_spin, torque_lower_value_label, F});
  Gtk::Table *angle_evaluation_page = evaluation_page(
      {angle_evaluation_switch, hbox({{angle_evaluation_no_radio, false}, {new_label(N_("No"), 0, 0), false}}),
       angle_evaluation_yes_radio, angle_absolute_radio, new_label("°", 0.5, 0), angle_percent_radio,
       angle_upper_limit_caption, angle_upper_limit_label, angle_upper_spin, angle_upper_value_label,
       angle_lower_limit_caption, angle_lower_limit_label, angle_lower_spin, angle_lower_value_label, none});

  // The group table and the panel.
  auto *groups = Gtk::manage(new Gtk::Table(3, 2, true));
  groups->set_row_spacings(8);
  groups->set_col_spacings(8);
  groups->set_border_width(0);
  put(groups, group_box(N_("Operating Mode"), mode_page), 0, 0, EF, EF);
  put(groups, group_box(N_("Adaption"), adaption_page), 1, 0, F, F);
  put(groups, group_box(N_("Torque Wrench Preset"), preset_page), 0, 1, F, EF);
  put(groups, group_box(N_("Angle Value"), angle_page), 1, 1, F, F);
  put(groups, group_box(N_("Torque Evaluation"), torque_page), 0, 2, F, EF);
  put(groups, group_box(N_("Angle Evaluation"), angle_evaluation_page), 1, 2, F, F);
  // The toolbar keeps its natural height, and the group table takes the rest.
  pack_start(*switches_toolbar, Gtk::PACK_SHRINK, 0);
  pack_start(*groups, Gtk::PACK_EXPAND_WIDGET, 0);

  // This shows every widget except the device-type row, which is marked no-show-all. It runs
  // before any signal is connected.
  show_all();

  using G = torque_settings_dialog_glade;
  switches_on_button->signal_clicked().connect(sigc::mem_fun(*this, &G::on_all_switches_on_clicked));
  switches_off_button->signal_clicked().connect(sigc::mem_fun(*this, &G::on_all_switches_off_clicked));
  operating_mode_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_operating_mode_switch_toggled));
  method_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_method_switch_toggled));
  mode_combo->signal_changed().connect(sigc::mem_fun(*this, &G::on_mode_changed));
  method_combo->signal_changed().connect(sigc::mem_fun(*this, &G::on_method_changed));
  wrench_type_combo->signal_changed().connect(sigc::mem_fun(*this, &G::on_wrench_type_changed));
  other_extension_check->signal_toggled().connect(sigc::mem_fun(*this, &G::on_other_extension_toggled));
  extension_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_extension_switch_toggled));
  target_angle_spin->signal_value_changed().connect(sigc::mem_fun(*this, &G::on_target_angle_changed));
  preload_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_preload_switch_toggled));
  target_angle_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_target_angle_switch_toggled));
  unit_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_unit_switch_toggled));
  target_torque_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_target_torque_switch_toggled));
  // The false argument runs this handler before the spin's default handler, as for the two torque
  // tolerance spins; the other connections run after it.
  target_torque_spin->signal_value_changed().connect(sigc::mem_fun(*this, &G::on_target_torque_changed), false);
  unit_combo->signal_changed().connect(sigc::mem_fun(*this, &G::on_unit_changed));
  torque_evaluation_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_torque_evaluation_switch_toggled));
  // Both radios of a group share one handler. A change toggles both of them, so the handler runs
  // twice for each change.
  torque_evaluation_no_radio->signal_toggled().connect(sigc::mem_fun(*this, &G::on_torque_evaluation_toggled));
  torque_evaluation_yes_radio->signal_toggled().connect(sigc::mem_fun(*this, &G::on_torque_evaluation_toggled));
  torque_lower_spin->signal_value_changed().connect(sigc::mem_fun(*this, &G::on_torque_lower_tolerance_changed),
                                                    false);
  torque_upper_spin->signal_value_changed().connect(sigc::mem_fun(*this, &G::on_torque_upper_tolerance_changed),
                                                    false);
  angle_evaluation_switch->signal_toggled().connect(sigc::mem_fun(*this, &G::on_angle_evaluation_switch_toggled));
  angle_upper_spin->signal_value_changed().connect(sigc::mem_fun(*this, &G::on_angle_upper_tolerance_changed));
  angle_lower_spin->signal_value_changed().connect(sigc::mem_fun(*this, &G::on_angle_lower_tolerance_changed));
  angle_evaluation_no_radio->signal_toggled().connect(sigc::mem_fun(*this, &G::on_angle_evaluation_toggled));
  angle_evaluation_yes_radio->signal_toggled().connect(sigc::mem_fun(*this, &G::on_angle_evaluation_toggled));
}

torque_settings_dialog_glade::~torque_settings_dialog_glade() {
  // The loop runs over pointers to the members, so each member is set to null once its combo is
  // deleted.
  for (Gtk::ComboBoxText **combo : {&mode_combo, &method_combo, &wrench_type_combo, &extension_combo, &unit_combo}) {
    delete *combo;
    *combo = nullptr;
  }
}
