#ifndef NORVANE_WIDGETS_CELLRENDERERSIMPLETREE_H
#define NORVANE_WIDGETS_CELLRENDERERSIMPLETREE_H

// The cell renderers of the grouping tree view. Its first view column is one pixel wide, so a
// node draws its own plus or minus picture inside the data cell where its children start to
// differ (the expander cell), folds and unfolds when that cell is clicked, and a text column can
// show the node's number of children there. Every other cell is the toolkit's text or check box.
//
// The view sets "childrens_deep" and "children_count" (0 while the children count is not shown)
// from the store's row with every cell's value; `position` is the renderer's display position.

#include <glibmm/property.h>
#include <gtkmm/cellrenderertext.h>
#include <gtkmm/cellrenderertoggle.h>

template <class Base> class CellRendererSimpleTree : public Base {
 public:
  Glib::PropertyProxy<unsigned> property_childrens_deep() { return childrens_deep.get_proxy(); }
  Glib::PropertyProxy<unsigned> property_children_count() { return children_count.get_proxy(); }
  unsigned get_position() const { return position; }
  // The row's shape as the two properties, touched only when it differs from the last row's:
  // neighbouring rows mostly share it.
  void set_shape(unsigned childrens_deep, unsigned children_count);
  // Whether the row whose values the view set last has its expander in this cell.
  bool expander_cell() const;

 protected:
  // The most derived class names its own type (Glib::ObjectBase) before this runs.
  explicit CellRendererSimpleTree(unsigned position);

  void get_size_vfunc(Gtk::Widget &widget, const Gdk::Rectangle *cell_area, int *x_offset, int *y_offset,
                      int *width, int *height) const override;
  void render_vfunc(const Glib::RefPtr<Gdk::Drawable> &window, Gtk::Widget &widget,
                    const Gdk::Rectangle &background_area, const Gdk::Rectangle &cell_area,
                    const Gdk::Rectangle &expose_area, Gtk::CellRendererState flags) override;
  // Folds or unfolds the row one level when this is its expander cell; false otherwise.
  bool toggle_expansion(Gtk::Widget &widget, const Glib::ustring &path);
  // Lets the content of an expander cell change just before it is drawn.
  virtual void before_expander_content() {}

  unsigned children() const { return children_count.get_value(); }

 private:
  const unsigned position;
  Glib::Property<unsigned> childrens_deep;
  Glib::Property<unsigned> children_count;
};

class CellRendererSimpleTreeText : public CellRendererSimpleTree<Gtk::CellRendererText> {
 public:
  explicit CellRendererSimpleTreeText(unsigned position);

 protected:
  bool activate_vfunc(GdkEvent *event, Gtk::Widget &widget, const Glib::ustring &path,
                      const Gdk::Rectangle &background_area, const Gdk::Rectangle &cell_area,
                      Gtk::CellRendererState flags) override;
  void before_expander_content() override;
};

class CellRendererSimpleTreeBool : public CellRendererSimpleTree<Gtk::CellRendererToggle> {
 public:
  explicit CellRendererSimpleTreeBool(unsigned position);

 protected:
  bool activate_vfunc(GdkEvent *event, Gtk::Widget &widget, const Glib::ustring &path,
                      const Gdk::Rectangle &background_area, const Gdk::Rectangle &cell_area,
                      Gtk::CellRendererState flags) override;
};

#endif
