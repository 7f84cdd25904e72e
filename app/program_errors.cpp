/*
 * Turns whatever exception is in flight into a line on the error stream and a message box, and
 * registers that as the toolkit's exception handler. The inner rethrow sorts the exception by
 * type, most specific first. The outer catch swallows anything that logging or the box itself
 * throws.
 */
#include "app/program_errors.h"

#include "Misc/program_output.h"
#include "SQLerror_sqlite.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"

#include <glibmm/exceptionhandler.h>
#include <glibmm/error.h>

#include <exception>

void report_current_exception() {
  try {
    try {
      throw;
    } catch (const SQLerror_sqlite &e) {
      program_line(repeat_stream::error) << "uncaught database error: " << e;
      show_db_error_box(e);
    } catch (const Glib::Error &e) {
      program_line(repeat_stream::error) << "uncaught error: " << e.what();
      show_error_box(e.what());
    } catch (const std::exception &e) {
      program_line(repeat_stream::error) << "uncaught exception: " << e.what();
      show_error_box(e.what());
    } catch (...) {
      program_line(repeat_stream::error) << "uncaught exception of unknown type";
      show_error_box(norvane_tr("An unexpected error occurred."));
    }
  } catch (...) {
    // A box that fails in turn has nothing left to tell.
  }
}

void install_exception_handler() { Glib::add_exception_handler(sigc::ptr_fun(&report_current_exception)); }
