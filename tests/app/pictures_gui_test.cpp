// The contact sheet: every embedded picture shown by its own image widget, with its number, and the
// toolkit's stock icons the window uses beside them, written to build/screenshots/pictures.png for a
// person to look at.

#include "app/pictures.h"

#include <gtest/gtest.h>
#include <gtkmm/alignment.h>
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/stock.h>
#include <gtkmm/table.h>
#include <gtkmm/window.h>

#include <string>
#include <utility>
#include <vector>

// Last: it brings in the X11 headers, whose macros (None, ...) break the C++ headers after them.
#include "gui_support.h"

namespace {

// One cell of the sheet: the picture on white, so its soft grey edge shows, over its caption.
Gtk::Widget *cell(Gtk::Widget *picture, const std::string &caption) {
  auto *ground = Gtk::manage(new Gtk::EventBox);
  ground->modify_bg(Gtk::STATE_NORMAL, Gdk::Color("white"));
  ground->add(*Gtk::manage(picture));
  auto *centre = Gtk::manage(new Gtk::Alignment(0.5, 0.5, 0, 0));
  centre->add(*ground);
  auto *box = Gtk::manage(new Gtk::VBox(false, 2));
  box->set_border_width(6);
  box->pack_start(*centre, Gtk::PACK_SHRINK);
  box->pack_start(*Gtk::manage(new Gtk::Label(caption)), Gtk::PACK_SHRINK);
  return box;
}

TEST(PicturesContactSheet, EveryPictureShowsWithItsNumber) {
  GUI_REQUIRE_DISPLAY();
  gui::complaints().clear();
  const std::size_t decodes_before = picture_decodes();

  Gtk::Window window;
  window.set_title("pictures");
  auto *table = Gtk::manage(new Gtk::Table(4, 6, false));
  std::vector<Gtk::Image *> images;
  for (int n = 1; n <= picture_count; ++n) {
    const Picture picture = static_cast<Picture>(n);
    Gtk::Image *image = new_picture_image(picture);
    images.push_back(image);
    const std::string caption = picture == Picture::extension ? "extension" : std::to_string(n);
    const int column = (n - 1) % 6, row = (n - 1) / 6;
    table->attach(*cell(image, caption), column, column + 1, row, row + 1);
  }
  // The stock icons come from the theme; they stand here so that a missing one shows.
  const std::vector<std::pair<const char *, Gtk::IconSize>> stock = {
      {"gtk-go-back", Gtk::ICON_SIZE_BUTTON},
      {"gtk-harddisk", Gtk::ICON_SIZE_BUTTON},
      {"gtk-dialog-authentication", Gtk::ICON_SIZE_LARGE_TOOLBAR},
      {"gtk-caps-lock-warning", Gtk::ICON_SIZE_LARGE_TOOLBAR},
      {"gtk-edit", Gtk::ICON_SIZE_LARGE_TOOLBAR}};
  auto *stock_row = Gtk::manage(new Gtk::HBox(false, 0));
  for (const auto &[id, size] : stock)
    stock_row->pack_start(*cell(new Gtk::Image(Gtk::StockID(id), size), id), Gtk::PACK_SHRINK);
  table->attach(*stock_row, 3, 6, 3, 4);
  window.add(*table);
  window.show_all();
  ASSERT_TRUE(gui::wait_until([&] { return window.get_window() && window.get_window()->is_viewable(); }, 5000));

  EXPECT_EQ(picture_decodes(), decodes_before + picture_count) << "one decode per image widget";
  for (std::size_t i = 0; i < images.size(); ++i) {
    const Glib::RefPtr<Gdk::Pixbuf> shown = images[i]->get_pixbuf();
    ASSERT_TRUE(shown) << "picture " << i + 1;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(shown->gobj(), images[j]->get_pixbuf()->gobj());
  }
  const std::string shot = gui::screenshot("pictures", GTK_WIDGET(window.gobj()));
  EXPECT_FALSE(shot.empty());
  EXPECT_TRUE(gui::complaints().empty()) << gui::complaints().front();
}

}  // namespace
