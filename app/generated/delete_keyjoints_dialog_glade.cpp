/*
 * Builds the post-read delete question: a translated label handed, with the translated title and
 * centred justification, to the shared question-dialog layout.
 */
#include "app/generated/delete_keyjoints_dialog_glade.h"

#include "Hooks/i18n.h"
#include "app/generated/question_dialog_layout.h"

delete_keyjoints_dialog_glade::delete_keyjoints_dialog_glade() {
  question_label = Gtk::manage(new Gtk::Label(norvane_tr(
      "<b>Reading joints from device to database</b>\n\nDo you want to delete the joints from device now?")));
  lay_out_question_dialog(*this, *question_label, norvane_tr("delete joints on device"),
                          {true, Gtk::JUSTIFY_CENTER, 0, 0});
}
