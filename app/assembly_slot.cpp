#include "app/assembly_slot.h"

assembly_slot::assembly_slot(glade_shared_data *) {}
