/*
 * Gives translated column titles by index, translating at each call; indexes above 11 return "?".
 */
#include "app/slot_monitor_list.h"

#include "Hooks/i18n.h"

Glib::ustring tree_slotmonitor_prop::ColumnTitle(unsigned column) const {
  static const char *const titles[] = {
      N_("ID"),       N_("State"),    N_("Dev. S/N"), N_("Starting Time"), N_("Finishing Time"), N_("Cell"),
      N_("Terminal"), N_("Operator"), N_("Sequence"), N_("Process Step"),  N_("Serial Number"),  N_("Order Number")};
  if (column > 11) return "?";
  return norvane_tr(titles[column]);
}
