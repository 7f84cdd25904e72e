#ifndef NORVANE_DATASTORE_WRENCH_IMPORT_H
#define NORVANE_DATASTORE_WRENCH_IMPORT_H

// What was read from a wrench goes into the database: every joint result with its sequence and
// fastener, each stored once, and only then may the wrench be told to delete them.

#include <cstdint>
#include <string>

class CorvanStateMachine;

// The main window's part of the import: its widgets, its boxes and its program settings.
class WrenchImportHost {
 public:
  virtual ~WrenchImportHost() = default;

  // The wrench's sequence list, the direct preset and the device settings pages.
  virtual void show_wrench_data() = 0;
  // Asked only while no language upload is due: puts the wrench's language into the choice, asks
  // about an unknown one, and tells whether a language upload is due now.
  virtual bool choose_wrench_language() = 0;
  virtual void show_tare_check() = 0;
  // Id of the running assembly slot, 0 when none runs.
  virtual int64_t running_slot_id() = 0;
  // The program setting "delete data on connect".
  virtual bool delete_on_connect() = 0;
  // The delete-joints question, run modally over the main window; true for Yes or OK.
  virtual bool ask_delete_joints() = 0;
  // Draws what is pending (the pulsed progress window) without waiting for an event (Gtk
  // events_pending/iteration(false)), so that the window stays alive during a long import.
  virtual void keep_display_alive() = 0;
  virtual void show_debug_flags() = 0;
  // The fastener, sequence and results lists.
  virtual void refill_lists() = 0;
  // The status line: what the import did, or that it hands over to the deletion write.
  virtual void set_status(const std::string &text, bool busy) = 0;
};

// The whole import, called by the main window's import_device_data:
// 1. the wrench data, its language (unless an upload is due, or offered again at the wrench's next
//    connection) and the tare check are shown;
// 2. every record of the conversation's `results` is stored with its sequence (by name; a name
//    beginning with the single-fastener glyph is stored under the empty name) and its fastener,
//    tagged with the running slot, all in one transaction committed once. Identical records
//    (serial, time, torque, angle) are counted: k of them in the read are stored as k rows less
//    those already stored, so a read offered again adds no result, sequence or fastener, whatever
//    the library became meanwhile, and two genuine look-alike fastenings both stay;
// 3. with results read, the wrench is rewritten without them (with "delete data on connect" at
//    once, otherwise after the question), the write ending with the commit and a fresh read;
// 4. the DEBUG flags and lists are refreshed and, unless the deletion write runs (its own status
//    ends the transfer), the status tells what was loaded.
// A database error while storing shows the database error box and ends the import there: nothing
// of the read is stored, nothing is deleted on the wrench, and the next read stores it all.
// Returns false in that case.
bool import_wrench_data(CorvanStateMachine &conversation, WrenchImportHost &host);

#endif
