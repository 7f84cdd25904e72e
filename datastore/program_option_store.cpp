/*
 * Reads and writes option texts under the fixed program key; both calls look up the current user
 * each time.
 */
#include "datastore/program_option_store.h"

#include "Global_Settings.h"
#include "datastore/user_record.h"

namespace {
const char program_key[] = "corvanteril";
}

std::string stored_program_option(const char *name) {
  return Global_Settings(get_current_user_id(), program_key, name).value();
}

void store_program_option_text(const char *name, const std::string &text) {
  Global_Settings::save_value(get_current_user_id(), program_key, name, text);
}
