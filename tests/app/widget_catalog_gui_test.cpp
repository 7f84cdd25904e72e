// The widget kit's texts come out in German when the program language is German: its own text
// domain reads the catalog the build puts beside the program's.

#include "platform/environment.h"
#include "widgets/SimpleTree.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <libintl.h>

#include "widgets/tree_view_window.h"

#include "ui_language.h"

namespace {

TEST(WidgetCatalog, TheTreeViewMenuInGerman) {
  GUI_REQUIRE_DISPLAY();
  const char *bin = std::getenv("NORVANE_BINARY_DIR");
  ASSERT_NE(bin, nullptr);
  ASSERT_TRUE(std::filesystem::exists(std::string(bin) + "/run/share/locale/de/LC_MESSAGES/Ardelnix_Widgets.mo"));
  // As the program binds it in its run directory.
  const UiLanguage german(true);

  tree_view_test::ShownTree t(2);
  t.view.set_column_titles({"Serial", "Torque"});
  ASSERT_TRUE(t.view.get_menu());
  std::vector<std::string> labels;
  for (Gtk::Widget *w : t.view.get_menu()->get_children())
    if (auto *item = dynamic_cast<Gtk::MenuItem *>(w)) labels.push_back(item->get_label());
  ASSERT_GE(labels.size(), 9u);
  EXPECT_EQ(labels[0], "Reihenfolge zurücksetzen");
  EXPECT_EQ(labels[8], "Als .CSV exportieren");
}

}  // namespace
