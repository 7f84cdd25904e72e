#include "app/program_errors.h"

#include "SQLerror_sqlite.h"
#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"

#include <glibmm/exceptionhandler.h>
#include <glibmm/error.h>

#include <exception>
#include <iostream>

void report_current_exception() {
  try {
    try {
      throw;
    } catch (const SQLerror_sqlite &e) {
      std::cerr << "uncaught database error: " << e << std::endl;
      show_db_error_box(e);
    } catch (const Glib::Error &e) {
      std::cerr << "uncaught error: " << e.what() << std::endl;
      show_error_box(e.what());
    } catch (const std::exception &e) {
      std::cerr << "uncaught exception: " << e.what() << std::endl;
      show_error_box(e.what());
    } catch (...) {
      std::cerr << "uncaught exception of unknown type" << std::endl;
      show_error_box(norvane_tr("An unexpected error occurred."));
    }
  } catch (...) {
    // A box that fails in turn has nothing left to tell.
  }
}

void install_exception_handler() { Glib::add_exception_handler(sigc::ptr_fun(&report_current_exception)); }
