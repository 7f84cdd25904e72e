/*
 * Returns true only for as_loaded. Any other StoredRow shows the error box first, then calls
 * refill if one was given.
 */
#include "rules/listed_row_outcome.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"

bool acted_on_listed_row(StoredRow found, const std::function<void()> &refill) {
  if (found == StoredRow::as_loaded) return true;
  show_error_box(norvane_tr("This entry has been changed or deleted elsewhere meanwhile: nothing was done.\n"
                            "The list now shows what is stored."));
  if (refill) refill();
  return false;
}
