// The main window's layout with every handler recording its call, and what the layout tests read
// from the toolkit: tooltips, packing, attachments and the ancestor that holds a widget.
// Include it after gui_support.h.
#ifndef NORVANE_TESTS_APP_MAIN_WINDOW_RECORDER_H
#define NORVANE_TESTS_APP_MAIN_WINDOW_RECORDER_H

#include "app/generated/main_corvan_glade.h"
#include "app/pictures.h"
#include "rules/main_navigation.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

#define NORVANE_RECORD(handler) \
  void handler() override { calls.push_back(#handler); }

class RecordingMainWindow : public main_corvan_glade {
 public:
  std::vector<std::string> calls;

  NORVANE_RECORD(on_settings_toggled)
  NORVANE_RECORD(on_database_toggled)
  NORVANE_RECORD(on_fastener_data_toggled)
  NORVANE_RECORD(on_messages_toggled)
  NORVANE_RECORD(on_start_toggled)
  NORVANE_RECORD(on_save_parameters_clicked)
  NORVANE_RECORD(on_read_again_clicked)
  NORVANE_RECORD(on_move_up_clicked)
  NORVANE_RECORD(on_move_down_clicked)
  NORVANE_RECORD(on_copy_to_database_clicked)
  NORVANE_RECORD(on_remove_from_wrench_clicked)
  NORVANE_RECORD(on_add_to_wrench_clicked)
  NORVANE_RECORD(on_cycles_to_calibration_toggled)
  NORVANE_RECORD(on_calibration_date_changed)
  NORVANE_RECORD(on_reset_loads_toggled)
  NORVANE_RECORD(on_date_of_calibration_toggled)
  NORVANE_RECORD(on_password_toggled)
  NORVANE_RECORD(on_set_to_defaults_clicked)
  NORVANE_RECORD(on_delete_data_on_connect_toggled)
  NORVANE_RECORD(on_save_assembly_object_data_toggled)
  NORVANE_RECORD(on_new_sequence_clicked)
  NORVANE_RECORD(on_save_sequence_clicked)
  bool on_sequence_name_key_release(GdkEventKey *) override {
    calls.push_back("on_sequence_name_key_release");
    return false;
  }
  NORVANE_RECORD(on_copy_sequence_clicked)
  NORVANE_RECORD(on_delete_sequence_clicked)
  NORVANE_RECORD(on_step_up_clicked)
  NORVANE_RECORD(on_step_down_clicked)
  NORVANE_RECORD(on_remove_step_clicked)
  NORVANE_RECORD(on_add_step_clicked)
  NORVANE_RECORD(on_copy_fastener_clicked)
  NORVANE_RECORD(on_new_fastener_clicked)
  NORVANE_RECORD(on_edit_fastener_clicked)
  NORVANE_RECORD(on_delete_fastener_clicked)
  NORVANE_RECORD(on_show_filter_clicked)
  NORVANE_RECORD(on_reset_filter_clicked)
  NORVANE_RECORD(on_delete_results_clicked)
  NORVANE_RECORD(on_hide_filter_clicked)
  NORVANE_RECORD(on_connected_device_only_toggled)
  NORVANE_RECORD(on_delete_message_clicked)
  NORVANE_RECORD(on_save_messages_clicked)
  NORVANE_RECORD(on_back_to_assembly_clicked)
  NORVANE_RECORD(on_database_location_clicked)
  NORVANE_RECORD(on_lock_clicked)
  NORVANE_RECORD(on_unlock_clicked)
  NORVANE_RECORD(on_locking_state_clicked)
  void on_main_notebook_switch_page(GtkNotebookPage *, guint) override {
    calls.push_back("on_main_notebook_switch_page");
  }
};

#undef NORVANE_RECORD

// A freshly built window per test; at the end no handler may have run and the toolkit may not have
// complained.
class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    gui::complaints().clear();
    decodes_before = picture_decodes();
    window = std::make_unique<RecordingMainWindow>();
    gui::settle();
  }
  void TearDown() override {
    if (window) {
      EXPECT_TRUE(window->calls.empty()) << "first call: " << window->calls.front();
    }
    window.reset();
    gui::settle();
    EXPECT_EQ(gui::complaints(), std::vector<std::string>());
  }
  std::size_t decodes_before = 0;
  std::unique_ptr<RecordingMainWindow> window;
};

// The tooltip set on a widget through the window's Gtk::Tooltips; empty when none is.
inline std::string tip_of(Gtk::Widget &widget) {
  GtkTooltipsData *data = gtk_tooltips_data_get(widget.gobj());
  return data && data->tip_text ? data->tip_text : "";
}

// The tooltip set as the tool item's: the item puts it on its inner button.
inline std::string item_tip_of(Gtk::ToolButton &button) {
  GtkWidget *inner = gtk_bin_get_child(GTK_BIN(button.gobj()));
  gchar *text = inner ? gtk_widget_get_tooltip_text(inner) : nullptr;
  const std::string tip = text ? text : "";
  g_free(text);
  return tip;
}

// The ancestor of `widget` (or the widget itself) whose parent is `container`; null when none is.
inline Gtk::Widget *child_holding(Gtk::Container &container, Gtk::Widget &widget) {
  for (Gtk::Widget *w = &widget; w; w = w->get_parent())
    if (w->get_parent() == &container) return w;
  return nullptr;
}

// A list the window class has not filled yet: no store, or no rows in it.
inline bool list_is_empty(SimpleTree &tree) { return !tree.get_model() || tree.get_model()->children().empty(); }

// The nearest ancestor of `widget` of type T; null when none is.
template <class T>
T *ancestor(Gtk::Widget &widget) {
  for (Gtk::Widget *w = widget.get_parent(); w; w = w->get_parent())
    if (auto *found = dynamic_cast<T *>(w)) return found;
  return nullptr;
}

// Where and how a child is attached to a table.
struct Attached {
  unsigned left, right, top, bottom;
  unsigned x, y, x_padding;
  bool operator==(const Attached &o) const {
    return left == o.left && right == o.right && top == o.top && bottom == o.bottom && x == o.x && y == o.y &&
           x_padding == o.x_padding;
  }
};

inline std::ostream &operator<<(std::ostream &out, const Attached &a) {
  return out << "columns " << a.left << "-" << a.right << ", rows " << a.top << "-" << a.bottom << ", x " << a.x
             << ", y " << a.y << ", x padding " << a.x_padding;
}

inline Attached attached(Gtk::Table &table, Gtk::Widget &child) {
  guint left = 0, right = 0, top = 0, bottom = 0, x_padding = 0;
  GtkAttachOptions x{}, y{};
  gtk_container_child_get(GTK_CONTAINER(table.gobj()), child.gobj(), "left-attach", &left, "right-attach", &right,
                          "top-attach", &top, "bottom-attach", &bottom, "x-options", &x, "y-options", &y, "x-padding",
                          &x_padding, nullptr);
  return {left, right, top, bottom, unsigned(x), unsigned(y), x_padding};
}

// How a box packs a child: whether it expands and fills.
struct Packing {
  bool expand, fill;
};

inline Packing packing(Gtk::Box &box, Gtk::Widget &child) {
  gboolean expand = false, fill = false;
  gtk_container_child_get(GTK_CONTAINER(box.gobj()), child.gobj(), "expand", &expand, "fill", &fill, nullptr);
  return {bool(expand), bool(fill)};
}

// The text of the tab of a notebook page whose tab is a label (or holds one).
inline std::string tab_text(Gtk::Notebook &notebook, int page) {
  Gtk::Widget *tab = notebook.get_tab_label(*notebook.get_nth_page(page));
  if (auto *label = dynamic_cast<Gtk::Label *>(tab)) return label->get_text();
  if (auto *box = dynamic_cast<Gtk::Box *>(tab))
    for (Gtk::Widget *w : box->get_children())
      if (auto *label = dynamic_cast<Gtk::Label *>(w)) return label->get_text();
  return "";
}

// Whether `image` shows the same pixels as a fresh decode of `picture`.
inline bool shows_picture(Gtk::Image &image, Picture picture) {
  const Glib::RefPtr<Gdk::Pixbuf> shown = image.get_pixbuf(), expected = decode_picture(picture);
  if (!shown || shown->get_width() != expected->get_width() || shown->get_height() != expected->get_height() ||
      shown->get_rowstride() != expected->get_rowstride() || shown->get_n_channels() != expected->get_n_channels())
    return false;
  const std::size_t bytes = std::size_t(shown->get_rowstride()) * std::size_t(shown->get_height() - 1) +
                            std::size_t(shown->get_width() * shown->get_n_channels());
  return std::equal(shown->get_pixels(), shown->get_pixels() + bytes, expected->get_pixels());
}

// Types text into a focused entry of a shown window, key by key.
inline void type_into(Gtk::Window &window, Gtk::Entry &entry, const std::string &text) {
  window.present();
  entry.grab_focus();
  gui::settle();
  for (char c : text) gtk_test_widget_send_key(GTK_WIDGET(entry.gobj()), gdk_unicode_to_keyval(c), GdkModifierType(0));
  gui::settle();
}

}  // namespace

#endif
