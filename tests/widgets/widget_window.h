#ifndef NORVANE_TESTS_WIDGETS_WIDGET_WINDOW_H
#define NORVANE_TESTS_WIDGETS_WIDGET_WINDOW_H

// A widget under test shown in a window of its own, with the toolkit's complaints forgotten.
// Include it after gui_support.h.

#include <gtkmm/window.h>

#include <memory>

inline std::unique_ptr<Gtk::Window> show_in_window(Gtk::Widget &widget) {
  gui::complaints().clear();
  auto window = std::make_unique<Gtk::Window>();
  window->move(100, 100);
  window->add(widget);
  window->show_all();
  gui::settle();
  return window;
}

#endif
