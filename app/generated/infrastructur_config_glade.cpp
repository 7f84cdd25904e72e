#include "app/generated/infrastructur_config_glade.h"

#include "app/generated/layout_kit.h"
#include "app/layout_text.h"

#include <gtkmm/separatortoolitem.h>
#include <gtkmm/stockid.h>

#include <utility>
#include <vector>

namespace {

// A toolbar button of a stock icon without label; a tooltip when one is given.
Gtk::ToolButton *stock_tool(layout_kit &kit, Gtk::Tooltips &tooltips, const char *stock_id, const char *tooltip) {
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
  unsigned row = 1;
  for (const auto &[label, field] : rows) {
    layout_kit::attach(*table, *label, 0, 1, row, row + 1, Gtk::FILL);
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
  box->pack_start(form, Gtk::PACK_SHRINK);
  box->pack_start(*scrolled, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Expander *expander = kit.make<Gtk::Expander>(layout_text(name));
  expander->add(*kit.frame(bold_title, *box));
  expander->set_expanded(false);
  return expander;
}

}  // namespace

infrastructur_config_glade::infrastructur_config_glade(glade_shared_data *)
    : Gtk::HBox(false, 8),
      terminal_cell_combo(std::make_unique<CellCombo>()),
      terminal_list(std::make_unique<SimpleTree>(3)),
      wrench_type_combo(std::make_unique<SearchComboContent3<std::string>>()),
      wrench_serial_combo(std::make_unique<SearchComboContent3<int>>()),
      wrench_cell_combo(std::make_unique<CellCombo>()),
      wrench_list(std::make_unique<SimpleTree>(4)),
      step_name_combo(std::make_unique<SearchComboContent3<int>>()),
      step_sequence_combo(std::make_unique<SearchComboContent3<int>>()),
      step_wrench_combo(std::make_unique<SearchComboContent3<int>>()),
      step_list(std::make_unique<SimpleTree>(4)) {
  layout_kit kit(tooltips);
  set_border_width(5);
  pack_start(build_terminal_section(kit), Gtk::PACK_EXPAND_WIDGET);
  pack_start(build_wrench_section(kit), Gtk::PACK_EXPAND_WIDGET);
  pack_start(build_process_section(kit), Gtk::PACK_EXPAND_WIDGET);
  Gtk::Widget *const own[] = {wrench_type_combo.get(), wrench_serial_combo.get(), step_name_combo.get(),
                              step_sequence_combo.get(), step_wrench_combo.get(), terminal_list.get(),
                              wrench_list.get(), step_list.get()};
  for (Gtk::Widget *widget : own) widget->show();
  kit.show_made();
  show();
  connect_handlers();
}

infrastructur_config_glade::~infrastructur_config_glade() = default;

Gtk::Widget &infrastructur_config_glade::build_terminal_section(layout_kit &kit) {
  save_terminal_button = stock_tool(kit, tooltips, "gtk-save", N_("save selected terminal"));
  delete_terminal_button = stock_tool(kit, tooltips, "gtk-delete", N_("delete selected terminal"));
  terminal_toolbar = form_toolbar(kit, {save_terminal_button, delete_terminal_button});
  terminal_toolbar->set_sensitive(false);
  terminal_name_entry = kit.entry(0, true);
  Gtk::RadioButton::Group cells;
  fixed_cell_radio = kit.make<Gtk::RadioButton>(cells, layout_text(N_("fixed cell")));
  cell_by_selection_radio = kit.make<Gtk::RadioButton>(cells, layout_text(N_("cell by selection")));
  cell_by_selection_radio->set_active(true);
  Gtk::Table *table = form(kit, *terminal_toolbar,
                           {{kit.caption(N_("Terminal")), terminal_name_entry},
                            {fixed_cell_radio, terminal_cell_combo.get()},
                            {cell_by_selection_radio, nullptr}});
  terminal_expander = section(kit, N_("Terminals"), N_("<b>Terminal Configuration</b>"), *table, *terminal_list);
  return *terminal_expander;
}

Gtk::Widget &infrastructur_config_glade::build_wrench_section(layout_kit &kit) {
  save_wrench_button = stock_tool(kit, tooltips, "gtk-save", N_("save selected wrench"));
  delete_wrench_button = stock_tool(kit, tooltips, "gtk-delete", N_("delete selected wrench"));
  new_wrench_button = stock_tool(kit, tooltips, "gtk-new", nullptr);
  save_wrench_button->set_sensitive(false);
  delete_wrench_button->set_sensitive(false);
  wrench_toolbar = form_toolbar(kit, {save_wrench_button, delete_wrench_button, new_wrench_button});
  Gtk::Table *table = form(kit, *wrench_toolbar,
                           {{kit.caption(N_("Wrench Type")), wrench_type_combo.get()},
                            {kit.caption(N_("S/N")), wrench_serial_combo.get()},
                            {kit.caption(N_("Cell")), wrench_cell_combo.get()}});
  wrench_expander = section(kit, N_("Infrastructur"), N_("<b>Wrench Infrastruktur</b>"), *table, *wrench_list);
  return *wrench_expander;
}

Gtk::Widget &infrastructur_config_glade::build_process_section(layout_kit &kit) {
  save_step_button = stock_tool(kit, tooltips, "gtk-save", N_("save selected process step"));
  delete_step_button = stock_tool(kit, tooltips, "gtk-delete", N_("delete selected process step"));
  new_step_button = stock_tool(kit, tooltips, "gtk-new", nullptr);
  save_step_button->set_sensitive(false);
  delete_step_button->set_sensitive(false);
  step_toolbar = form_toolbar(kit, {save_step_button, delete_step_button, new_step_button});
  Gtk::Table *table = form(kit, *step_toolbar,
                           {{kit.caption(N_("Step")), step_name_combo.get()},
                            {kit.caption(N_("Sequence")), step_sequence_combo.get()},
                            {kit.caption(N_("W-Infrastr.")), step_wrench_combo.get()}});
  process_expander = section(kit, N_("Processes"), N_("<b>Processes</b>"), *table, *step_list);
  return *process_expander;
}

// Through lambdas: the handlers are the derived class's, which exists only once it is built.
void infrastructur_config_glade::connect_handlers() {
  save_terminal_button->signal_clicked().connect([this] { on_save_terminal_clicked(); });
  delete_terminal_button->signal_clicked().connect([this] { on_delete_terminal_clicked(); });
  wrench_type_combo->search_request().connect([this](int *more, int context) { on_device_type_search(more, context); });
  wrench_type_combo->value_chosen().connect([this] { on_device_type_activate(); });
  wrench_serial_combo->search_request().connect([this](int *more, int context) { on_serial_search(more, context); });
  wrench_serial_combo->value_chosen().connect([this] { on_serial_activate(); });
  save_wrench_button->signal_clicked().connect([this] { on_update_wrench_clicked(); });
  delete_wrench_button->signal_clicked().connect([this] { on_delete_wrench_clicked(); });
  new_wrench_button->signal_clicked().connect([this] { on_new_wrench_clicked(); });
  step_name_combo->search_request().connect([this](int *more, int context) { on_process_step_search(more, context); });
  step_name_combo->value_chosen().connect([this] { on_process_step_activate(); });
  step_sequence_combo->search_request().connect([this](int *more, int context) { on_sequence_search(more, context); });
  step_sequence_combo->value_chosen().connect([this] { on_sequence_activate(); });
  step_wrench_combo->search_request().connect([this](int *more, int context) { on_infrastructure_search(more, context); });
  step_wrench_combo->value_chosen().connect([this] { on_infrastructure_activate(); });
  save_step_button->signal_clicked().connect([this] { on_update_step_clicked(); });
  delete_step_button->signal_clicked().connect([this] { on_delete_step_clicked(); });
  new_step_button->signal_clicked().connect([this] { on_new_step_clicked(); });
}
