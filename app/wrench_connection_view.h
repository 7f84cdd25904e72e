#ifndef NORVANE_APP_WRENCH_CONNECTION_VIEW_H
#define NORVANE_APP_WRENCH_CONNECTION_VIEW_H

// What the infrastructure setup page needs of the main window: whether a wrench is connected, its
// serial number and device name, the window its questions belong to, and whether it fills the
// page's lists again after the program's writes. Tests give the page a fake.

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
  // Whether the view fills every list again after the program's writes, the page's among them; false
  // leaves the page to fill its own after its writes.
  virtual bool refills_written() const { return false; }

 protected:
  ~WrenchConnectionView() = default;
};

#endif
