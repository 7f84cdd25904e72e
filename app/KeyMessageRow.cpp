/*
 * Turns a key message into its row's five cells, leaving the timepoint cell empty while the
 * message is inactive.
 */
#include "app/KeyMessageRow.h"

#include "Misc/EntryValueTimeStamp.h"

cH_EntryValueBase KeyMessageRow::column_value(unsigned column, const void *) const {
  switch (column) {
    case 0: return message_code(message_.number);
    case 1: return message_name_listed(message_, type_21_connected_);
    case 2: return message_status(message_);
    case 3: return message_.active ? cH_EntryValueBase(new EntryValueTimeStamp(message_.time_stamp)) : cH_EntryValueBase();
    case 4: return message_.description;
    default: return cH_EntryValueBase();
  }
}
