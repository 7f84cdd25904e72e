/*
 * Implements the kit's builders. Most go through make, so each widget is managed by its future
 * container and also recorded in made_; show_made later walks that record, while embed and
 * make_hidden skip it. The builders nest: value_label calls markup_caption, which calls caption,
 * and group, frame, row_frame and toolbar_over_list build their inner widgets through the simpler
 * builders before wrapping them. leave_hidden edits made_ afterwards, so it only has an effect if
 * it runs before show_made.
 */
#include "app/generated/layout_kit.h"

#include "rules/layout_text.h"

#include <gtkmm/alignment.h>
#include <gtkmm/box.h>
#include <gtkmm/image.h>

#include <algorithm>

// The text goes through layout_text before the label exists, so callers pass the untranslated
// string; x 0 aligns left and 1 right, and y 0.5 centres vertically.
Gtk::Label *layout_kit::caption(const char *text, float x, float y) {
  Gtk::Label *label = make<Gtk::Label>(layout_text(text));
  label->set_alignment(x, y);
  return label;
}

Gtk::Label *layout_kit::markup_caption(const char *text, float x, float y) {
  Gtk::Label *label = caption(text, x, y);
  label->set_use_markup(true);
  return label;
}

Gtk::Label *layout_kit::value_label(float x, float y) { return markup_caption("", x, y); }

Gtk::Image *layout_kit::picture(Picture picture) {
  Gtk::Image *image = keep(Gtk::manage(new_picture_image(picture)));
  image->set_alignment(0.5, 0.5);
  return image;
}

Gtk::Entry *layout_kit::entry(int max_length, bool has_frame) {
  Gtk::Entry *entry = make<Gtk::Entry>();
  entry->set_flags(Gtk::CAN_FOCUS);
  entry->set_visibility(true);
  entry->set_editable(true);
  entry->set_max_length(max_length);
  entry->set_has_frame(has_frame);
  entry->set_activates_default(false);
  return entry;
}

// The false argument turns mnemonics off, so an underscore in the translated label is shown as it
// is.
Gtk::CheckButton *layout_kit::check(const char *label) {
  Gtk::CheckButton *check = make<Gtk::CheckButton>(layout_text(label), false);
  check->set_flags(Gtk::CAN_FOCUS);
  check->set_relief(Gtk::RELIEF_NORMAL);
  check->set_mode(true);
  check->set_active(false);
  return check;
}

// Digits 0 keeps the value to whole numbers. For example, spin(5, 0, 99, true, 60) steps 5→6 with
// the arrows and 5→15 with the page keys, and it stops at 0 and 99 because wrap is off.
Gtk::SpinButton *layout_kit::spin(double value, double lower, double upper, bool numeric, int width) {
  // A spin button shows no page: the toolkit warns about an adjustment with a page size.
  Gtk::Adjustment *adjustment = Gtk::manage(new Gtk::Adjustment(value, lower, upper, 1, 10, 0));
  Gtk::SpinButton *spin = make<Gtk::SpinButton>(*adjustment, 1, 0);
  spin->set_numeric(numeric);
  spin->set_update_policy(Gtk::UPDATE_ALWAYS);
  spin->set_wrap(false);
  spin->set_size_request(width, -1);
  return spin;
}

// image must not already sit in another container, because it is packed into the new HBox here;
// the Alignment's scales of 0 keep image and label at their natural size in the button's centre.
Gtk::Button *layout_kit::image_button(Gtk::Image &image, const char *text) {
  Gtk::Label *label = caption(text, 0.5, 0.5);
  Gtk::HBox *content = make<Gtk::HBox>(false, 2);
  content->pack_start(image, Gtk::PACK_SHRINK);
  content->pack_start(*label, Gtk::PACK_SHRINK);
  Gtk::Alignment *centre = make<Gtk::Alignment>(0.5, 0.5, 0, 0);
  centre->add(*content);
  Gtk::Button *button = make<Gtk::Button>();
  button->add(*centre);
  button->set_relief(Gtk::RELIEF_NORMAL);
  return button;
}

void layout_kit::tip(Gtk::Widget &widget, const char *text) { tooltips_.set_tip(widget, layout_text(text), ""); }

Gtk::Notebook *layout_kit::group_notebook() {
  Gtk::Notebook *notebook = make<Gtk::Notebook>();
  notebook->set_flags(Gtk::CAN_FOCUS);
  notebook->set_show_tabs(true);
  notebook->set_show_border(true);
  notebook->set_tab_pos(Gtk::POS_TOP);
  notebook->set_scrollable(false);
  return notebook;
}

void layout_kit::add_page(Gtk::Notebook &notebook, Gtk::Widget &page, Gtk::Widget &tab, bool expand, bool fill) {
  notebook.append_page(page, tab);
  notebook.set_tab_label_packing(page, expand, fill, Gtk::PACK_START);
}

Gtk::Notebook *layout_kit::group(const char *text, Gtk::Widget &page) {
  Gtk::Label *tab = caption(text, 0.5, 0.5);
  Gtk::Notebook *notebook = group_notebook();
  add_page(*notebook, page, *tab);
  return notebook;
}

// Each Tool takes one of three paths. A non-null button pointer makes a new ToolButton and stores
// it through that pointer, ignoring any item. A null button with a null item makes an empty
// expanding item that pushes later items to the right. Otherwise the caller's item is appended as
// given.
Gtk::Toolbar *layout_kit::toolbar(const std::vector<Tool> &tools, bool show_arrow) {
  Gtk::Toolbar *bar = make<Gtk::Toolbar>();
  for (const Tool &tool : tools) {
    Gtk::ToolItem *item = tool.item;
    if (tool.button) {
      Gtk::ToolButton *button = make<Gtk::ToolButton>(*picture(tool.picture), "");
      button->set_homogeneous(tool.homogeneous);
      button->set_sensitive(tool.sensitive);
      // once on the button as a widget, once on the tool item (which puts it on its inner button)
      tip(*button, tool.tooltip);
      button->set_tooltip(tooltips_, layout_text(tool.tooltip), "");
      *tool.button = button;
      item = button;
    } else if (!item) {
      item = make<Gtk::ToolItem>();
      item->set_homogeneous(false);
      item->set_expand(true);
    }
    // Only items built here lose their importance; in the TOOLBAR_BOTH_HORIZ style set below, an
    // item that is not important shows no label beside its icon.
    if (!tool.item) item->set_is_important(false);
    item->set_visible_horizontal(true);
    item->set_visible_vertical(true);
    bar->append(*item);
  }
  bar->set_tooltips(true);
  bar->set_toolbar_style(Gtk::TOOLBAR_BOTH_HORIZ);
  bar->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  bar->set_show_arrow(show_arrow);
  return bar;
}

Gtk::ToolItem *layout_kit::holding(Gtk::Widget &child) {
  Gtk::ToolItem *item = make<Gtk::ToolItem>();
  item->set_homogeneous(false);
  item->set_expand(false);
  item->add(child);
  return item;
}

Gtk::ScrolledWindow *layout_kit::scrolled(Gtk::Widget &list) {
  Gtk::ScrolledWindow *window = make<Gtk::ScrolledWindow>();
  window->set_flags(Gtk::CAN_FOCUS);
  window->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  window->set_shadow_type(Gtk::SHADOW_NONE);
  window->set_placement(Gtk::CORNER_TOP_LEFT);
  window->add(list);
  return window;
}

Gtk::VBox *layout_kit::toolbar_over_list(Gtk::Toolbar &toolbar, Gtk::Widget &list) {
  Gtk::ScrolledWindow *window = scrolled(list);
  Gtk::VBox *box = make<Gtk::VBox>(false, 0);
  box->pack_start(toolbar, Gtk::PACK_SHRINK);
  box->pack_start(*window, Gtk::PACK_EXPAND_WIDGET);
  return box;
}

Gtk::Frame *layout_kit::frame(const char *bold_title, Gtk::Widget &child) {
  Gtk::Label *title = markup_caption(bold_title, 0.5, 0.5);
  Gtk::Frame *frame = make<Gtk::Frame>();
  frame->set_label_widget(*title);
  frame->set_label_align(0, 0.5);
  frame->set_shadow_type(Gtk::SHADOW_ETCHED_IN);
  frame->add(child);
  return frame;
}

Gtk::Frame *layout_kit::aligned_frame(const char *bold_title, Gtk::Widget &child) {
  Gtk::Alignment *room = make<Gtk::Alignment>(0.5, 0.5, 1, 1);
  room->add(child);
  return frame(bold_title, *room);
}

Gtk::Frame *layout_kit::row_frame(const char *bold_title, Gtk::Widget &row, Gtk::PackOptions packing) {
  Gtk::VBox *rows = make<Gtk::VBox>(false, 5);
  rows->set_border_width(5);
  rows->pack_start(row, packing);
  return aligned_frame(bold_title, *rows);
}

// The 2 by 2 size is only a start: attaching beyond it grows the table, so a child at rows [5, 6)
// makes it six rows tall.
Gtk::Table *layout_kit::table(bool homogeneous, unsigned row_spacing, unsigned column_spacing, unsigned border) {
  Gtk::Table *table = make<Gtk::Table>(2, 2, homogeneous);
  table->set_row_spacings(row_spacing);
  table->set_col_spacings(column_spacing);
  table->set_border_width(border);
  return table;
}

void layout_kit::attach(Gtk::Table &table, Gtk::Widget &child, unsigned left, unsigned right, unsigned top,
                        unsigned bottom, Gtk::AttachOptions x, Gtk::AttachOptions y, unsigned x_padding) {
  table.attach(child, left, right, top, bottom, x, y, x_padding, 0);
}

// Each Cell fills exactly one cell. For example, row 1 and column 2 attach to columns [2, 3) and
// rows [1, 2), and the table grows to 3 columns if it was narrower.
Gtk::Table *layout_kit::grid(bool homogeneous, unsigned row_spacing, unsigned column_spacing,
                             const std::vector<Cell> &cells) {
  Gtk::Table *grid = table(homogeneous, row_spacing, column_spacing);
  for (const Cell &cell : cells)
    attach(*grid, *cell.child, cell.column, cell.column + 1, cell.row, cell.row + 1, cell.x, cell.y);
  return grid;
}

void layout_kit::leave_hidden(Gtk::Widget &widget) {
  // Erase-remove drops every copy of the pointer; a widget the kit never recorded leaves made_
  // unchanged, and the widget stays in its container either way.
  made_.erase(std::remove(made_.begin(), made_.end(), &widget), made_.end());
}

void layout_kit::show_made() {
  // Walks made_ once, so a widget removed by leave_hidden, or made by embed or make_hidden, is
  // never shown here.
  for (Gtk::Widget *widget : made_) widget->show();
}
