/*
 * Wraps a GTK cell renderer, for text or toggle, so that the cell at the expander position of a
 * row draws an expander picture and indents its own content. Activating that cell collapses or
 * expands the row in its tree view. The depth and child count are held in two object properties
 * set through set_shape. Sizing, drawing and activation each check expander_cell() first and
 * otherwise leave the work to the base renderer. The two concrete classes add activation and, for
 * text, a child count shown beside the picture.
 */
#include "widgets/CellRendererSimpleTree.h"

#include "widgets/tree_expander_geometry.h"
#include "widgets/tree_expander_pictures.h"

#include <gdkmm/gc.h>
#include <gtkmm/treeview.h>

namespace {

// Converts between GDK rectangles and the geometry helpers' boxes, field by field.
tree_expander::Box box(const Gdk::Rectangle &r) {
  return tree_expander::Box{r.get_x(), r.get_y(), r.get_width(), r.get_height()};
}

Gdk::Rectangle rectangle(const tree_expander::Box &b) { return Gdk::Rectangle(b.x, b.y, b.width, b.height); }

}  // namespace

// Both properties are registered on this object with 0 as their start value.
template <class Base>
CellRendererSimpleTree<Base>::CellRendererSimpleTree(unsigned position_)
    : Base(), position(position_), childrens_deep(*this, "childrens_deep", 0u),
      children_count(*this, "children_count", 0u) {}

template <class Base> void CellRendererSimpleTree<Base>::set_shape(unsigned deep, unsigned count) {
  // Each value is set only when it differs, so unchanged rows cause no property change.
  if (childrens_deep.get_value() != deep) childrens_deep.set_value(deep);
  if (children_count.get_value() != count) children_count.set_value(count);
}

template <class Base> bool CellRendererSimpleTree<Base>::expander_cell() const {
  // The answer depends only on the column position and the current depth.
  return tree_expander::is_expander_cell(position, childrens_deep.get_value());
}

template <class Base>
void CellRendererSimpleTree<Base>::get_size_vfunc(Gtk::Widget &widget, const Gdk::Rectangle *cell_area,
                                                  int *x_offset, int *y_offset, int *width, int *height) const {
  Base::get_size_vfunc(widget, cell_area, x_offset, y_offset, width, height);
  // Only the expander cell grows, and the growth depends on its padding.
  if (expander_cell())
    tree_expander::grow_size(Base::property_xpad().get_value(), Base::property_ypad().get_value(), width, height);
}

template <class Base>
void CellRendererSimpleTree<Base>::render_vfunc(const Glib::RefPtr<Gdk::Drawable> &window, Gtk::Widget &widget,
                                                const Gdk::Rectangle &background_area,
                                                const Gdk::Rectangle &cell_area, const Gdk::Rectangle &expose_area,
                                                Gtk::CellRendererState flags) {
  // Cells other than the expander cell are drawn unchanged by the base renderer.
  if (!expander_cell()) {
    Base::render_vfunc(window, widget, background_area, cell_area, expose_area, flags);
    return;
  }
  tree_expander::Box background = box(background_area), cell = box(cell_area), expose = box(expose_area);
  const int xpad = int(Base::property_xpad().get_value()), ypad = int(Base::property_ypad().get_value());
  const Glib::RefPtr<Gdk::Pixbuf> &picture = tree_expander::picture(Base::property_is_expanded().get_value());
  // Draws the picture for the expanded or collapsed state at the cell's left edge after xpad,
  // vertically placed by picture_top, with a graphics context made for this draw.
  window->draw_pixbuf(Gdk::GC::create(window), picture, 0, 0, cell.x + xpad,
                      tree_expander::picture_top(cell.y, cell.height, ypad), tree_expander::picture_size,
                      tree_expander::picture_size, Gdk::RGB_DITHER_NORMAL, 0, 0);
  const int indent = tree_expander::indent(xpad);
  // The cell moves right by the indent, and the expose and background areas are clipped at its new
  // left edge, so the base draws beside the picture and not over it.
  cell.x += indent;
  cell.width -= indent;
  tree_expander::clip_left(expose, cell.x);
  tree_expander::clip_left(background, cell.x);
  // Lets the subclass change its properties just before the base draws the content.
  before_expander_content();
  Base::render_vfunc(window, widget, rectangle(background), rectangle(cell), rectangle(expose), flags);
}

template <class Base>
bool CellRendererSimpleTree<Base>::toggle_expansion(Gtk::Widget &widget, const Glib::ustring &path_text) {
  if (!expander_cell()) return false;
  // A reference dynamic_cast throws std::bad_cast when the widget is not a tree view.
  Gtk::TreeView &view = dynamic_cast<Gtk::TreeView &>(widget);
  const Gtk::TreePath path(path_text);
  if (view.row_expanded(path))
    view.collapse_row(path);
  else
    view.expand_row(path, false);
  return true;
}

// Instantiated here for the two bases, since the template's members are defined in this file.
template class CellRendererSimpleTree<Gtk::CellRendererText>;
template class CellRendererSimpleTree<Gtk::CellRendererToggle>;

// Glib::ObjectBase is built first and gives the class its own type name. Activatable mode makes
// GTK call activate_vfunc for this text cell.
CellRendererSimpleTreeText::CellRendererSimpleTreeText(unsigned position)
    : Glib::ObjectBase("CellRendererSimpleTreeText"), CellRendererSimpleTree<Gtk::CellRendererText>(position) {
  property_mode() = Gtk::CELL_RENDERER_MODE_ACTIVATABLE;
}

bool CellRendererSimpleTreeText::activate_vfunc(GdkEvent *, Gtk::Widget &widget, const Glib::ustring &path,
                                                const Gdk::Rectangle &, const Gdk::Rectangle &,
                                                Gtk::CellRendererState) {
  return toggle_expansion(widget, path);
}

void CellRendererSimpleTreeText::before_expander_content() {
  // The text becomes the count only for rows with children; otherwise the text already set is
  // drawn.
  if (children() != 0) property_text() = tree_expander::count_text(children());
}

CellRendererSimpleTreeBool::CellRendererSimpleTreeBool(unsigned position)
    : Glib::ObjectBase("CellRendererSimpleTreeBool"), CellRendererSimpleTree<Gtk::CellRendererToggle>(position) {}

bool CellRendererSimpleTreeBool::activate_vfunc(GdkEvent *, Gtk::Widget &widget, const Glib::ustring &path,
                                                const Gdk::Rectangle &, const Gdk::Rectangle &,
                                                Gtk::CellRendererState) {
  // A click on the expander cell only toggles expansion. Elsewhere it emits "toggled" when the
  // cell is activatable.
  if (toggle_expansion(widget, path)) return true;
  if (property_activatable()) g_signal_emit_by_name(gobj(), "toggled", path.c_str());
  // Handled even when nothing was emitted.
  return true;
}
