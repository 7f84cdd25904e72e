#ifndef NORVANE_APP_PROGRAM_ERRORS_H
#define NORVANE_APP_PROGRAM_ERRORS_H

// No exception ever ends the program from inside the toolkit: what a handler lets out is shown
// in a box, and the program goes on.

// Shows the exception being handled (call it inside a catch block): a database error in the
// database error box, anything else in an error box with its text. Never throws.
void report_current_exception();

// Makes report_current_exception the process-wide handler of exceptions that leave a signal
// handler of the toolkit.
void install_exception_handler();

#endif
