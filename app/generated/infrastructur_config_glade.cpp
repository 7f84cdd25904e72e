/*
 * Builds the infrastructure setup page from three sections packed side by side.
 * build_terminal_section makes the terminals section; build_edit_section makes the wrench and
 * process-step sections from an EditSection that gives their texts, fields and list, and the
 * member pointers to fill. The anonymous-namespace helpers make the toolbar buttons, form
 * toolbars, form tables and collapsed sections through a layout_kit bound to the page's tooltips.
 * The unique_ptr widgets are created in the initializer list, before any build step attaches them.
 * connect_handlers runs last.
 */
#include "app/generated/infrastructur_config_glade.h"

#include "app/generated/checked_handler.h"
#include "app/generated/layout_kit.h"
#include "rules/layout_text.h"

#include <gtkmm/separatortoolitem.h>
#include <gtkmm/stockid.h>

#include <utility>
#include <vector>

namespace {

// A toolbar button of a stock icon without label; a tooltip when one is given.
Gtk::ToolButton *stock_tool(layout_kit &kit, Gtk::Tooltips &tooltips, const char *stock_id, const char *tooltip) {
  // The button is made from the stock id and its label then cleared, so only the icon shows; a
  // null tooltip leaves it without one, as for the new buttons.
  Gtk::ToolButton *button = kit.make<Gtk::ToolButton>(Gtk::StockID(stock_id));
  button->set_label("");
  if (tooltip) button->set_tooltip(tooltips, layout_text(tooltip), "");
  return button;
}

// A form's toolbar: icons only, its buttons at the right end behind an expanding separator.
Gtk::Toolbar *form_toolbar(layout_kit &kit, const std::vector<Gtk::ToolButton *> &buttons) {
  Gtk::SeparatorToolItem *separator = kit.make<Gtk::SeparatorToolItem>();
  separator->set_draw(true);
  separator->set_expand(true);
  // The buttons follow in the order given; for an edit section that is save, delete, new.
  std::vector<layout_kit::Tool> tools = {layout_kit::item(*separator)};
  for (Gtk::ToolButton *button : buttons) tools.push_back(layout_kit::item(*button));
  Gtk::Toolbar *bar = kit.toolbar(tools);
  bar->set_toolbar_style(Gtk::TOOLBAR_ICONS);
  return bar;
}

// A form: the toolbar across both columns, then a label (or radio button) and its field per row.
Gtk::Table *form(layout_kit &kit, Gtk::Toolbar &toolbar, const std::vector<std::pair<Gtk::Widget *, Gtk::Widget *>> &rows) {
  Gtk::Table *table = kit.table(false, 0, 0, 5);
  layout_kit::attach(*table, toolbar, 0, 2, 0, 1, Gtk::EXPAND | Gtk::FILL);
  // Row 0 holds the toolbar, so the first pair goes to row 1; e.g. the terminal form's three pairs
  // take rows 1 to 3.
  unsigned row = 1;
  for (const auto &[label, field] : rows) {
    layout_kit::attach(*table, *label, 0, 1, row, row + 1, Gtk::FILL);
    // A null field leaves the row's second column empty, as for the cell-by-selection radio.
    if (field) layout_kit::attach(*table, *field, 1, 2, row, row + 1, Gtk::EXPAND | Gtk::FILL);
    ++row;
  }
  return table;
}

// A collapsed section: the form above its list in a titled frame.
Gtk::Expander *section(layout_kit &kit, const char *name, const char *bold_title, Gtk::Table &form, SimpleTree &list) {
  Gtk::ScrolledWindow *scrolled = kit.scrolled(list);
  scrolled->set_border_width(5);
  scrolled->set_policy(Gtk::POLICY_ALWAYS, Gtk::POLICY_ALWAYS);
  Gtk::VBox *box = kit.make<Gtk::VBox>(false, 0);
  // The form keeps its natural height; the scrolled list takes all the remaining height.
  box->pack_start(form, Gtk::PACK_SHRINK);
  box->pack_start(*scrolled, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Expander *expander = kit.make<Gtk::Expander>(layout_text(name));
  expander->add(*kit.frame(bold_title, *box));
  // Every section starts collapsed; the expander's own label is the plain name, and the frame
  // inside carries the bold title.
  expander->set_expanded(false);
  return expander;
}

}  // namespace

// The unique_ptr widgets are made here, in declaration order, so they exist before the build steps
// below attach them by reference or pointer.
infrastructur_config_glade::infrastructur_config_glade(glade_shared_data *)
    : Gtk::HBox(false, 8),
      terminal_cell_combo(std::make_unique<CellCombo>()),
      terminal_list(std::make_unique<SimpleTree>(3)),
      wrench_type_combo(std::make_unique<SearchComboContent3<std::string>>()),
      wrench_serial_combo(std::make_unique<SearchComboContent3<int>>()),
      wrench_cell_combo(std::make_unique<CellCombo>()),
      wrench_list(std::make_unique<SimpleTree>(4)),
      step_name_combo(std::make_unique<SearchComboContent3<int64_t>>()),
      step_sequence_combo(std::make_unique<SearchComboContent3<int64_t>>()),
      step_wrench_combo(std::make_unique<SearchComboContent3<int64_t>>()),
      step_list(std::make_unique<SimpleTree>(4)) {
  layout_kit kit(tooltips);
  set_border_width(5);
  pack_start(build_terminal_section(kit), Gtk::PACK_EXPAND_WIDGET);
  pack_start(build_wrench_section(kit), Gtk::PACK_EXPAND_WIDGET);
  pack_start(build_process_section(kit), Gtk::PACK_EXPAND_WIDGET);
  // The widgets the page owns are made outside the kit and are shown here one by one; the two
  // CellCombo members are not in this list.
  Gtk::Widget *const own[] = {wrench_type_combo.get(), wrench_serial_combo.get(), step_name_combo.get(),
                              step_sequence_combo.get(), step_wrench_combo.get(), terminal_list.get(),
                              wrench_list.get(), step_list.get()};
  for (Gtk::Widget *widget : own) widget->show();
  kit.show_made();
  show();
  // Connected last, because the button pointers it uses are set only by the build steps above.
  connect_handlers();
}

infrastructur_config_glade::~infrastructur_config_glade() = default;

Gtk::Widget &infrastructur_config_glade::build_terminal_section(layout_kit &kit) {
  save_terminal_button = stock_tool(kit, tooltips, "gtk-save", N_("save selected terminal"));
  delete_terminal_button = stock_tool(kit, tooltips, "gtk-delete", N_("delete selected terminal"));
  terminal_toolbar = form_toolbar(kit, {save_terminal_button, delete_terminal_button});
  // Here the whole terminal toolbar starts insensitive, save and delete together; the edit
  // sections instead disable only save and delete.
  terminal_toolbar->set_sensitive(false);
  terminal_name_entry = kit.entry(0, true);
  // Both radios join one group, so only one is active at a time; cell by selection starts as the
  // active one.
  Gtk::RadioButton::Group cells;
  fixed_cell_radio = kit.make<Gtk::RadioButton>(cells, layout_text(N_("fixed cell")));
  cell_by_selection_radio = kit.make<Gtk::RadioButton>(cells, layout_text(N_("cell by selection")));
  cell_by_selection_radio->set_active(true);
  // Three rows: the name entry, the fixed-cell radio beside the cell chooser, and the
  // cell-by-selection radio alone.
  Gtk::Table *table = form(kit, *terminal_toolbar,
                           {{kit.caption(N_("Terminal")), terminal_name_entry},
                            {fixed_cell_radio, terminal_cell_combo.get()},
                            {cell_by_selection_radio, nullptr}});
  terminal_expander = section(kit, N_("Terminals"), N_("<b>Terminal Configuration</b>"), *table, *terminal_list);
  return *terminal_expander;
}

// A section that creates, changes and deletes rows: save and delete insensitive until a row is
// chosen, new always sensitive and without tooltip.
Gtk::Widget &infrastructur_config_glade::build_edit_section(layout_kit &kit, const EditSection &e) {
  *e.save = stock_tool(kit, tooltips, "gtk-save", e.save_tip);
  *e.remove = stock_tool(kit, tooltips, "gtk-delete", e.delete_tip);
  *e.create = stock_tool(kit, tooltips, "gtk-new", nullptr);
  (*e.save)->set_sensitive(false);
  (*e.remove)->set_sensitive(false);
  *e.toolbar = form_toolbar(kit, {*e.save, *e.remove, *e.create});
  // Each caption becomes a label made by the kit, paired with its field in the order given.
  std::vector<std::pair<Gtk::Widget *, Gtk::Widget *>> rows;
  for (const auto &[label, field] : e.fields) rows.emplace_back(kit.caption(label), field);
  *e.expander = section(kit, e.name, e.bold_title, *form(kit, **e.toolbar, rows), e.list);
  return **e.expander;
}

Gtk::Widget &infrastructur_config_glade::build_wrench_section(layout_kit &kit) {
  // The fields follow EditSection's order: expander name, frame title, the two tooltips, the
  // members that receive the made buttons and toolbar, the caption and field rows, the list, and
  // where to store the expander.
  return build_edit_section(kit, {N_("Infrastructur"), N_("<b>Wrench Infrastruktur</b>"), N_("save selected wrench"),
                                  N_("delete selected wrench"), &save_wrench_button, &delete_wrench_button,
                                  &new_wrench_button, &wrench_toolbar,
                                  {{N_("Wrench Type"), wrench_type_combo.get()},
                                   {N_("S/N"), wrench_serial_combo.get()},
                                   {N_("Cell"), wrench_cell_combo.get()}},
                                  *wrench_list, &wrench_expander});
}

Gtk::Widget &infrastructur_config_glade::build_process_section(layout_kit &kit) {
  // Same shape as the wrench section; the three rows hold the step's name, sequence and wrench
  // combos.
  return build_edit_section(kit, {N_("Processes"), N_("<b>Processes</b>"), N_("save selected process step"),
                                  N_("delete selected process step"), &save_step_button, &delete_step_button,
                                  &new_step_button, &step_toolbar,
                                  {{N_("Step"), step_name_combo.get()},
                                   {N_("Sequence"), step_sequence_combo.get()},
                                   {N_("W-Infrastr."), step_wrench_combo.get()}},
                                  *step_list, &process_expander});
}

// Through lambdas: the handlers are the derived class's, which exists only once it is built. Input
// the page refuses now reaches none of them.
void infrastructur_config_glade::connect_handlers() {
  using G = infrastructur_config_glade;
  // Only the terminals' save and delete get handlers; the name entry, the radios and the terminal
  // cell chooser are connected to nothing here.
  save_terminal_button->signal_clicked().connect(checked_handler(this, &G::on_save_terminal_clicked));
  delete_terminal_button->signal_clicked().connect(checked_handler(this, &G::on_delete_terminal_clicked));
  wrench_type_combo->search_request().connect(checked_handler(this, &G::on_device_type_search));
  wrench_type_combo->value_chosen().connect(checked_handler(this, &G::on_device_type_activate));
  wrench_serial_combo->search_request().connect(checked_handler(this, &G::on_serial_search));
  wrench_serial_combo->value_chosen().connect(checked_handler(this, &G::on_serial_activate));
  save_wrench_button->signal_clicked().connect(checked_handler(this, &G::on_update_wrench_clicked));
  delete_wrench_button->signal_clicked().connect(checked_handler(this, &G::on_delete_wrench_clicked));
  new_wrench_button->signal_clicked().connect(checked_handler(this, &G::on_new_wrench_clicked));
  step_name_combo->search_request().connect(checked_handler(this, &G::on_process_step_search));
  step_name_combo->value_chosen().connect(checked_handler(this, &G::on_process_step_activate));
  step_sequence_combo->search_request().connect(checked_handler(this, &G::on_sequence_search));
  step_sequence_combo->value_chosen().connect(checked_handler(this, &G::on_sequence_activate));
  step_wrench_combo->search_request().connect(checked_handler(this, &G::on_infrastructure_search));
  step_wrench_combo->value_chosen().connect(checked_handler(this, &G::on_infrastructure_activate));
  save_step_button->signal_clicked().connect(checked_handler(this, &G::on_update_step_clicked));
  delete_step_button->signal_clicked().connect(checked_handler(this, &G::on_delete_step_clicked));
  new_step_button->signal_clicked().connect(checked_handler(this, &G::on_new_step_clicked));
}
