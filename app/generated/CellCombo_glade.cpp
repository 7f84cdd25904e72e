/*
 * Builds the cell chooser's row: the owned search combo expands and the new-cell button keeps its
 * natural size. Every signal reaches the pure virtual handlers only through checked_handler, so a
 * derived class must implement them and may refuse input by overriding input_allowed.
 */
#include "app/generated/CellCombo_glade.h"

#include "app/generated/checked_handler.h"

#include "Hooks/i18n.h"

#include <gtkmm/image.h>
#include <gtkmm/stock.h>

CellCombo_glade::CellCombo_glade() : Gtk::HBox(false, 0), combo(new SearchComboContent3<int64_t>) {
  Gtk::Image *new_image = Gtk::manage(new Gtk::Image(Gtk::StockID("gtk-new"), Gtk::ICON_SIZE_BUTTON));
  new_cell_button = Gtk::manage(new Gtk::Button);
  new_cell_button->add(*new_image);
  new_cell_button->set_relief(Gtk::RELIEF_NORMAL);
  new_cell_button->set_flags(Gtk::CAN_FOCUS);
  tooltips.set_tip(*new_cell_button, norvane_tr("create new cell"), "");
  // Nothing here makes the button sensitive again, so that is left to the derived class.
  new_cell_button->set_sensitive(false);

  pack_start(*combo, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*new_cell_button, Gtk::PACK_SHRINK);
  combo->show();
  new_image->show();
  new_cell_button->show();
  show();

  // Called through lambdas: the derived handlers exist only once the derived class is built.
  using G = CellCombo_glade;
  combo->value_chosen().connect(checked_handler(this, &G::on_combo_activate));
  combo->search_request().connect(checked_handler(this, &G::on_combo_search));
  new_cell_button->signal_clicked().connect(checked_handler(this, &G::on_new_cell_clicked));
}
