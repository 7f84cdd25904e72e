/*
 * Builds the easy-mode frame around one assembly slot. It has a translated bold title, a toolbar
 * whose expanding separator pushes the preferences button to the right, and the slot taking the
 * remaining height. The slot receives the same shared data the frame was given. The button's click
 * goes straight to the pure virtual handler, with no input check in between.
 */
#include "app/generated/cv_easy_glade.h"

#include "Hooks/i18n.h"
#include "app/assembly_slot.h"

#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/separatortoolitem.h>
#include <gtkmm/stock.h>
#include <gtkmm/toolbar.h>

cv_easy_glade::cv_easy_glade(glade_shared_data *shared_data) {
  Gtk::Label *title = Gtk::manage(new Gtk::Label);
  title->set_markup(norvane_tr("<b><big>Assembly Slots</big></b>"));
  set_label_widget(*title);
  set_label_align(0, 0.5);
  set_border_width(10);
  set_shadow_type(Gtk::SHADOW_ETCHED_IN);

  Gtk::SeparatorToolItem *spacer = Gtk::manage(new Gtk::SeparatorToolItem);
  spacer->set_draw(true);
  spacer->set_expand(true);
  spacer->set_homogeneous(false);
  Gtk::Image *preferences_image =
      Gtk::manage(new Gtk::Image(Gtk::StockID("gtk-preferences"), Gtk::ICON_SIZE_LARGE_TOOLBAR));
  preferences_button = Gtk::manage(new Gtk::ToolButton(*preferences_image, ""));
  preferences_button->set_size_request(64, 64);
  preferences_button->set_homogeneous(true);
  preferences_button->set_expand(false);
  preferences_button->set_is_important(false);

  Gtk::Toolbar *toolbar = Gtk::manage(new Gtk::Toolbar);
  toolbar->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  toolbar->set_toolbar_style(Gtk::TOOLBAR_BOTH_HORIZ);
  toolbar->set_tooltips(true);
  toolbar->set_show_arrow(true);
  toolbar->append(*spacer);
  toolbar->append(*preferences_button);

  slot = Gtk::manage(new assembly_slot(shared_data));
  Gtk::VBox *box = Gtk::manage(new Gtk::VBox(false, 0));
  box->pack_start(*toolbar, Gtk::PACK_SHRINK);
  box->pack_start(*slot, Gtk::PACK_EXPAND_WIDGET);
  add(*box);

  preferences_button->signal_clicked().connect([this] { on_preferences_clicked(); });
  show_all_children();
  // Sensitivity passes down to children, so the whole frame, slot included, takes no input until
  // its owner enables it.
  set_sensitive(false);
}
