#include "app/infrastructur_config.h"

infrastructur_config::infrastructur_config(glade_shared_data *) { show(); }
