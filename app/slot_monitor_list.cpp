#include "app/slot_monitor_list.h"

#include "Hooks/i18n.h"

Glib::ustring tree_slotmonitor_prop::ColumnTitle(unsigned column) const {
  static const char *const titles[] = {"ID",       "State",   "Dev. S/N", "Starting Time", "Finishing Time",
                                       "Cell",     "Terminal", "Operator", "Sequence",      "Process Step",
                                       "Serial Number", "Order Number"};
  if (column > 11) return "?";
  return norvane_tr(titles[column]);
}
