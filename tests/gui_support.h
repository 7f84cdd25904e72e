// What every gui test needs: the display opened with a few tries, the toolkit's complaints
// collected, waiting for a condition with a bound, and a screenshot a person can look at.
#ifndef NORVANE_TESTS_GUI_SUPPORT_H
#define NORVANE_TESTS_GUI_SUPPORT_H

#include <gdk/gdk.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace gui {

// Warnings and criticals of GLib and GTK seen since the last clear; a test that expects none checks it.
inline std::vector<std::string> &complaints() {
  static std::vector<std::string> seen;
  return seen;
}

// The widest toplevel down its widest children, with their requested widths: the window system's
// complaint of a window too large names no widget.
inline std::string widest_widgets() {
  GtkWidget *widest = nullptr;
  GList *toplevels = gtk_window_list_toplevels();
  for (GList *t = toplevels; t; t = t->next) {
    GtkWidget *w = GTK_WIDGET(t->data);
    if (!widest || w->requisition.width > widest->requisition.width) widest = w;
  }
  g_list_free(toplevels);
  std::string path;
  for (GtkWidget *w = widest; w;) {
    path += std::string(path.empty() ? "" : " > ") + G_OBJECT_TYPE_NAME(w) + " " + std::to_string(w->requisition.width);
    GtkWidget *next = nullptr;
    if (GTK_IS_CONTAINER(w)) {
      GList *children = gtk_container_get_children(GTK_CONTAINER(w));
      for (GList *c = children; c; c = c->next)
        if (!next || GTK_WIDGET(c->data)->requisition.width > next->requisition.width) next = GTK_WIDGET(c->data);
      g_list_free(children);
    }
    w = next;
  }
  return path;
}

inline void record_complaint(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer) {
  if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
    std::string complaint = std::string(domain ? domain : "") + ": " + message;
    if (std::string(message).find("pixels are not supported") != std::string::npos)
      complaint += " (widest: " + widest_widgets() + ")";
    complaints().push_back(complaint);
  }
  g_log_default_handler(domain, level, message, nullptr);
}

// Opens the display once per process. Xvfb drops a client that connects while it resets, so a
// few tries; Gtk::Main is made only after the display opened (it would exit the process otherwise).
inline bool open_display() {
  static bool open = [] {
    static int argc = 1;
    static char arg0[] = "norvane_gui_test";
    static char *args[] = {arg0, nullptr};
    static char **argv = args;
    bool ok = false;
    for (int tries = 0; tries < 50 && !(ok = gtk_init_check(&argc, &argv)); ++tries) g_usleep(100 * 1000);
    if (!ok) return false;
    static Gtk::Main kit(argc, argv);
    for (const char *domain : {"Gtk", "Gdk", "GLib", "GLib-GObject", "Pango", "GdkPixbuf"})
      g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                        record_complaint, nullptr);
    return true;
  }();
  return open;
}

// Every gui program opens the display before its first fixture is built, so a fixture may hold
// widgets as members; a test still fails through GUI_REQUIRE_DISPLAY when it could not be opened.
struct DisplayEnvironment : testing::Environment {
  void SetUp() override { open_display(); }
};
inline testing::Environment *const display_environment = testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// Runs the main loop until nothing is pending, or for at most `bound_ms`: a window that steps its wrench
// from an idle handler always has something pending.
inline void settle(int bound_ms = 2000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  while (gtk_events_pending() && std::chrono::steady_clock::now() < end) gtk_main_iteration_do(FALSE);
}

// Runs the main loop until `done` holds or `bound_ms` passed; returns whether it holds.
inline bool wait_until(const std::function<bool()> &done, int bound_ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(bound_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (gtk_events_pending())
      gtk_main_iteration_do(FALSE);
    else
      g_usleep(2000);
  }
  return true;
}

// The folder the screenshots go to: build/screenshots.
inline std::string screenshot_dir() {
  const char *bin = std::getenv("NORVANE_BINARY_DIR");
  std::string dir = std::string(bin && *bin ? bin : ".") + "/screenshots";
  mkdir(dir.c_str(), 0755);
  return dir;
}

// Writes one window (drawn offscreen, so other tests' windows on the shared display cannot cover
// it) or, without one, the whole screen to build/screenshots/<name>.png after the pending drawing is
// done. Returns the file written, empty on failure.
inline std::string screenshot(const std::string &name, GtkWidget *window = nullptr) {
  settle();
  gdk_display_sync(gdk_display_get_default());
  settle();
  GdkDrawable *drawable = nullptr;
  GdkPixmap *snapshot = nullptr;
  if (window) {
    snapshot = gtk_widget_get_snapshot(window, nullptr);
    drawable = snapshot;
  } else {
    drawable = gdk_get_default_root_window();
  }
  if (!drawable) return "";
  gint w = 0, h = 0;
  gdk_drawable_get_size(drawable, &w, &h);
  GdkPixbuf *shot = gdk_pixbuf_get_from_drawable(nullptr, drawable, gdk_drawable_get_colormap(drawable), 0, 0, 0, 0,
                                                 w, h);
  if (snapshot) g_object_unref(snapshot);
  if (!shot) return "";
  const std::string file = screenshot_dir() + "/" + name + ".png";
  const bool ok = gdk_pixbuf_save(shot, file.c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
  return ok ? file : "";
}

}  // namespace gui

// First line of every gui test (or its fixture's SetUp): gui tests run under Xvfb, so a display
// that cannot be opened is a failure, never a skip.
#define GUI_REQUIRE_DISPLAY() ASSERT_TRUE(gui::open_display()) << "cannot open the display"

#endif
