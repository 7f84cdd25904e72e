#ifndef NORVANE_APP_SLOT_MONITOR_LIST_H
#define NORVANE_APP_SLOT_MONITOR_LIST_H

// The columns of the Slot Monitor list on the Infrastruktur page; its layout is kept under
// "CVSlotMonitor". The list holds no rows.

#include "widgets/SimpleTreeModel_Properties.h"

class tree_slotmonitor_prop : public SimpleTreeModel_Properties {
 public:
  unsigned Columns() const override { return 11; }
  Glib::ustring ColumnTitle(unsigned column) const override;
  std::string SettingsProgram() const override { return "CVSlotMonitor"; }
  std::string SettingsName() const override { return "slot_monitor_list"; }
};

#endif
