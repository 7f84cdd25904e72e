#ifndef NORVANE_APP_GENERATED_GLADE_SHARED_DATA_H
#define NORVANE_APP_GENERATED_GLADE_SHARED_DATA_H

#include <glibmm/refptr.h>
#include <gtkmm/accelgroup.h>
#include <gtkmm/window.h>

// What a window's layout hands to the generated parts it embeds (the fastener panel, the setup page,
// the easy-mode frame), which pass it on to the parts inside them. One per window, owned by the
// window; it holds the window's accelerator group, in which nothing installs an accelerator yet.
struct glade_shared_data {
  Glib::RefPtr<Gtk::AccelGroup> accel_group;

  explicit glade_shared_data(Gtk::Window &window) : accel_group(window.get_accel_group()) {}
};

#endif
