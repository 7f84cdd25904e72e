#ifndef NORVANE_APP_DELETE_KEYJOINTS_DIALOG_H
#define NORVANE_APP_DELETE_KEYJOINTS_DIALOG_H

#include "app/generated/delete_keyjoints_dialog_glade.h"

// Whether the results just stored may be deleted on the wrench. The caller makes it transient for
// its window and runs it; Yes (-8) and OK (-5) delete, anything else (closing it too) does not.
// The import asks it through the dialog hook under `name`, so tests answer it.
class delete_keyjoints_dialog : public delete_keyjoints_dialog_glade {
 public:
  static constexpr const char *name = "delete_keyjoints_dialog";
};

#endif
