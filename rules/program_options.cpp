#include "rules/program_options.h"

#include "datastore/program_option_store.h"

#include <cstdlib>

const char option_delete_on_connect[] = "del_on_connect";
const char option_connected_device_only[] = "sel_data_by_serno";
const char option_save_assembly_object[] = "save_asembly_object_data";

bool option_value_on(const std::string &stored) {
  // strtol, not atoi: a number beyond int is still not 0, where atoi's cut to int may give 0.
  return std::strtol(stored.c_str(), nullptr, 10) != 0;
}

bool program_option(const char *name) {
  return option_value_on(stored_program_option(name));
}

void store_program_option(const char *name, bool on) {
  store_program_option_text(name, on ? "1" : "0");
}
