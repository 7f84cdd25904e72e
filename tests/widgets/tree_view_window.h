#ifndef NORVANE_TESTS_WIDGETS_TREE_VIEW_WINDOW_H
#define NORVANE_TESTS_WIDGETS_TREE_VIEW_WINDOW_H

// A grouping list in a shown window for the view's gui tests, refilled as a list owner does it,
// and real clicks delivered to it.

#include "widgets/SimpleTree.h"

// Before the toolkit's X11 headers, whose macro None clashes with a gtest name.
#include <gtest/gtest.h>

#include "gui_support.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>
#include <vector>

namespace tree_view_test {

struct ShownTree {
  Gtk::Window window;
  Gtk::ScrolledWindow scroll;
  SimpleTree view;

  explicit ShownTree(unsigned columns, int width = 640, int height = 420) : view(columns) {
    scroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroll.add(view);
    window.add(scroll);
    window.set_default_size(width, height);
    window.show_all();
    gui::settle();
  }
  SimpleTreeStore &store() { return *view.getStore().operator->(); }
  void refill(const std::vector<cH_RowDataBase> &rows) {
    view.on_please_detach();
    store().getModel().replace_lines(rows);
    view.on_please_attach();
    gui::settle();
  }
  // The expander cell's area of a row in the view's bin window.
  Gdk::Rectangle cell(const char *path, unsigned position) {
    Gdk::Rectangle area;
    view.get_cell_area(Gtk::TreePath(path), *view.get_column(int(position) + 1), area);
    return area;
  }
};

// Every row of the model: (path text, childrens_deep), in tree order.
inline std::vector<std::pair<std::string, unsigned>> all_rows(SimpleTreeStore &store) {
  std::vector<std::pair<std::string, unsigned>> rows;
  store.foreach_path([&](const Gtk::TreePath &path) {
    const unsigned cd = (*store.get_iter(path))[store.get_model_columns().childrens_deep];
    rows.emplace_back(path.to_string(), cd);
    return false;
  });
  return rows;
}

// A button event at (x, y) of the view's bin window, as the X server would deliver it.
inline void send_button(Gtk::TreeView &view, GdkEventType type, guint button, int x, int y, guint32 time) {
  GdkEvent *event = gdk_event_new(type);
  GdkWindow *bin = view.get_bin_window()->gobj();
  event->button.window = GDK_WINDOW(g_object_ref(bin));
  event->button.send_event = TRUE;
  event->button.time = time;
  event->button.x = x;
  event->button.y = y;
  int ox = 0, oy = 0;
  gdk_window_get_origin(bin, &ox, &oy);
  event->button.x_root = ox + x;
  event->button.y_root = oy + y;
  event->button.button = button;
  event->button.device = gdk_display_get_core_pointer(gdk_display_get_default());
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// A press and release of button 1 at (x, y) of the view's bin window; a second apart, so that two
// clicks never make a double click.
inline void click(Gtk::TreeView &view, int x, int y) {
  static guint32 time = 1000;
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) send_button(view, type, 1, x, y, time += 1000);
  gui::settle();
}

// The screen colour at (x, y) of the view's bin window, drawn as it is now.
struct Rgb {
  int r, g, b;
  bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};
inline std::ostream &operator<<(std::ostream &o, const Rgb &c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}
inline Rgb pixel(Gtk::TreeView &view, int x, int y) {
  gui::settle();
  gdk_window_process_all_updates();
  gdk_display_sync(gdk_display_get_default());
  GdkPixbuf *p = gdk_pixbuf_get_from_drawable(nullptr, view.get_bin_window()->gobj(), nullptr, x, y, 0, 0, 1, 1);
  if (!p) return Rgb{-1, -1, -1};
  const guchar *px = gdk_pixbuf_get_pixels(p);
  const Rgb c{px[0], px[1], px[2]};
  g_object_unref(p);
  return c;
}

}  // namespace tree_view_test

#endif
