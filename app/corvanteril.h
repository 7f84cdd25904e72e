#ifndef NORVANE_APP_CORVANTERIL_H
#define NORVANE_APP_CORVANTERIL_H

// The program start's own process-wide object. The connections live with the database switch
// (datastore/database_switch.h), the user id with the user record (datastore/user_record.h), the
// system language with the environment (platform/environment.h).

class main_corvan;

// The one main window: null until the program start has built it and again after it destroyed it.
// List rows reach the window through it.
extern main_corvan *main_window;

#endif
