/*
 * Builds the language-transfer window: two centred markup labels and a progress bar are stacked in
 * a bordered box inside the dialog's vbox, and then everything is shown. text_label and
 * progress_bar stay public as members; the warning label is a local that only the box holds.
 */
#include "app/generated/load_lang_dialog_glade.h"

#include "Hooks/i18n.h"

#include <gtkmm/box.h>

namespace {

void centre_markup_label(Gtk::Label &label) {
  label.set_alignment(0.5, 0.5);
  label.set_padding(0, 5);
  label.set_justify(Gtk::JUSTIFY_LEFT);
  label.set_line_wrap(false);
  label.set_use_markup(true);
  label.set_selectable(false);
}

}  // namespace

load_lang_dialog_glade::load_lang_dialog_glade() : accel_group(get_accel_group()), window(this) {
  text_label = Gtk::manage(new Gtk::Label(norvane_tr("Setting up <b>%1</b> language data on the wrench.")));
  Gtk::Label *warning_label =
      Gtk::manage(new Gtk::Label(norvane_tr("<b>Warning!</b> Do not remove wrench during the transfer.")));
  progress_bar = Gtk::manage(new Gtk::ProgressBar());
  for (Gtk::Label *label : {text_label, warning_label}) centre_markup_label(*label);

  Gtk::VBox *box = Gtk::manage(new Gtk::VBox(false, 5));
  box->set_border_width(5);
  box->pack_start(*text_label, Gtk::PACK_EXPAND_WIDGET);
  box->pack_start(*warning_label, Gtk::PACK_SHRINK);
  // PACK_EXPAND_PADDING gives the bar its share of extra height as space around it, so the bar
  // itself keeps its natural height.
  box->pack_start(*progress_bar, Gtk::PACK_EXPAND_PADDING);
  get_vbox()->pack_start(*box);

  set_title(norvane_tr("data transfer"));
  set_modal(false);
  property_window_position() = Gtk::WIN_POS_CENTER;
  set_resizable(true);
  set_has_separator(false);
  set_border_width(5);

  show_all();
}

load_lang_dialog_glade::~load_lang_dialog_glade() = default;
