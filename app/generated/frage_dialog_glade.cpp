/*
 * Builds the default question box: an "Are you sure?" label and title "attention", laid out
 * left-justified by the shared question layout.
 */
#include "app/generated/frage_dialog_glade.h"

#include "Hooks/i18n.h"
#include "app/generated/question_dialog_layout.h"

frage_dialog_glade::frage_dialog_glade() : accel_group(get_accel_group()) {
  question_label = Gtk::manage(new Gtk::Label(norvane_tr("Are you sure?")));
  lay_out_question_dialog(*this, *question_label, norvane_tr("attention"), {false, Gtk::JUSTIFY_LEFT, 5, 5});
}
