// Reading and driving the fastener panel's widgets in its gui tests.
#ifndef NORVANE_TESTS_APP_PANEL_WIDGETS_H
#define NORVANE_TESTS_APP_PANEL_WIDGETS_H

#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/toolbutton.h>

#include <string>

namespace {

// The stock id an image shows, empty when it shows no stock image.
inline std::string stock_of(Gtk::Image *image) {
  if (gtk_image_get_storage_type(image->gobj()) != GTK_IMAGE_STOCK) return "";
  gchar *id = nullptr;
  GtkIconSize size;
  gtk_image_get_stock(image->gobj(), &id, &size);
  return id ? id : "";
}

// A tool button is clicked through the button inside it, as the pointer would.
inline void click(Gtk::ToolButton *tool) { dynamic_cast<Gtk::Button &>(*tool->get_child()).clicked(); }

}  // namespace

#endif
