#ifndef NORVANE_APP_INFRASTRUCTUR_CONFIG_H
#define NORVANE_APP_INFRASTRUCTUR_CONFIG_H

// The infrastructure setup, page "Setup" of the Infrastruktur page, home of the lists of terminals,
// wrenches and process steps. The lists are not built: the page is an empty box that shows itself
// and has nothing to refresh.

#include "app/generated/glade_shared_data.h"

#include <gtkmm/box.h>

class infrastructur_config : public Gtk::HBox {
 public:
  explicit infrastructur_config(glade_shared_data *shared_data);

  // Reads the lists again from the database.
  void refresh() {}
};

#endif
