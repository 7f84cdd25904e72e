#ifndef NORVANE_APP_WRENCH_CONNECTION_VIEW_H
#define NORVANE_APP_WRENCH_CONNECTION_VIEW_H

// What the infrastructure setup page needs of the main window: whether a wrench is connected, its
// serial number and device name, the window its questions belong to, and the refill of every list
// the page's writes change. Tests give the page a fake.

#include "rules/own_write_lists.h"

#include <cstdint>
#include <string>

namespace Gtk {
class Window;
}

class WrenchConnectionView {
 public:
  virtual bool wrench_connected() const = 0;
  // Meaningful while a wrench is connected.
  virtual uint32_t connected_serial() const = 0;
  virtual std::string get_device_name() const = 0;
  virtual Gtk::Window *question_parent() = 0;
  // Whether the page may act on the user's input now.
  virtual bool setup_allowed() const { return true; }
  // After a write of the page's own: true when the view filled again every list the write changed,
  // the page's among them; false leaves the page's lists to the page.
  virtual bool refill_after(OwnWrite) { return false; }

 protected:
  ~WrenchConnectionView() = default;
};

#endif
