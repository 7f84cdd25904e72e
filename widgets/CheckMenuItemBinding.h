#ifndef NORVANE_WIDGETS_CHECKMENUITEMBINDING_H
#define NORVANE_WIDGETS_CHECKMENUITEMBINDING_H

// Check items of a menu bound to a model's bool or to one bit of its std::vector<bool>
// (ModelWidgetConnection.h). The item starts in the model's state and owns its binding; the caller
// appends it to a menu and hands it over (Gtk::manage). An invalid reference gives a plain item.

#include "widgets/ModelWidgetConnection.h"

#include <gtkmm/checkmenuitem.h>

#include <string>

class bool_CheckMenuItem : public Gtk::CheckMenuItem {
 public:
  typedef CheckItemConnection<bool, Gtk::CheckMenuItem> Connection;

  bool_CheckMenuItem(const ModelValueRef<bool> &ref, const std::string &label);

 private:
  Connection connection;
};

class bvector_item_CheckMenuItem : public Gtk::CheckMenuItem {
 public:
  typedef CheckItemConnection<std::vector<bool>::reference, Gtk::CheckMenuItem> Connection;

  bvector_item_CheckMenuItem(const bvector_item_ref &ref, const std::string &label);

 private:
  Connection connection;
};

#endif
