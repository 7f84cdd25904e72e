#include "app/cv_easy.h"

cv_easy::cv_easy(glade_shared_data *) { set_sensitive(false); }

bool cv_easy::recognise_terminal(main_corvan *) {
  terminal_valid = false;
  return false;
}

bool cv_easy::get_slot_id(int &slot_id) const {
  slot_id = 0;
  return false;
}
