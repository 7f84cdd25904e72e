/*
 * Defines the process-wide main window pointer, null until set.
 */
#include "app/corvanteril.h"

main_corvan *main_window = nullptr;
