// The Infrastruktur page of a freshly built main window under Xvfb: the empty setup page, the
// configuration with its hidden and insensitive frames, the slot monitor, with screenshots as built
// and with the frames the full mode shows.

#include "app/generated/main_corvan_glade.h"
#include "app/infrastructur_config.h"

#include <gtest/gtest.h>
#include <gtkmm/alignment.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separatortoolitem.h>

#include <string>
#include <vector>

// Last: they bring in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "main_window_recorder.h"

namespace {

// Fixture on the recorded main window; its helpers bring the Infrastruktur page forward and find
// its inner notebook through the slot monitor list.
class MainWindowInfrastructure : public MainWindowTest {
 protected:
  // The page in front, as the window class brings it forward, on `page` of its own notebook, its
  // tab clicked.
  Gtk::Notebook &show_infrastructure(int page) {
    // The outer page is switched first, so that the inner notebook's tab is on screen when
    // open_page_of clicks it.
    Gtk::Notebook &pages = notebook();
    window->main_notebook->set_current_page(int(MainPage::infrastructure));
    user::open_page_of(*pages.get_nth_page(page));
    gui::settle();
    // Clears the recorded calls, so a test sees only what the window does after the page is in
    // front.
    window->calls.clear();
    return pages;
  }
  // The nearest notebook above the slot monitor list is the Infrastruktur page's own notebook, not
  // the main one.
  Gtk::Notebook &notebook() { return *ancestor<Gtk::Notebook>(*window->tree_slot_monitor); }
};

// A widget that is no label, or a null pointer, yields "(no label)", so the expectation fails with
// readable text instead of crashing.
std::string label_text(Gtk::Widget *widget) {
  auto *label = dynamic_cast<Gtk::Label *>(widget);
  return label ? label->get_text().raw() : "(no label)";
}

TEST_F(MainWindowInfrastructure, SetupIsInFrontAndTheNotebookKeepsItsHeight) {
  RecordingMainWindow &w = *window;
  EXPECT_TRUE(w.infrastructure_box->get_visible());
  EXPECT_TRUE(w.infrastructure_box->get_sensitive());
  Gtk::Notebook &pages = notebook();
  EXPECT_EQ(pages.get_parent(), w.infrastructure_box);
  // Asserted, not expected, because the tab checks below index pages 1 and 2.
  ASSERT_EQ(pages.get_n_pages(), 3);
  EXPECT_EQ(pages.get_current_page(), 0);
  EXPECT_EQ(pages.get_nth_page(0), w.infrastructure_setup);
  EXPECT_TRUE(w.infrastructure_setup->get_visible());
  EXPECT_EQ(tab_text(pages, 0), "Setup");
  EXPECT_EQ(tab_text(pages, 1), "Configuration");
  EXPECT_EQ(tab_text(pages, 2), "Slot Monitor");

  // "back to Assembly" at the right end of the toolbar
  auto &tools = dynamic_cast<Gtk::Toolbar &>(*w.back_to_assembly_button->get_parent()->get_parent());
  // Two items only: an expanding separator first, which pushes the button to the toolbar's right
  // end, and the button item, which does not expand.
  ASSERT_EQ(tools.get_n_items(), 2);
  EXPECT_NE(dynamic_cast<Gtk::SeparatorToolItem *>(tools.get_nth_item(0)), nullptr);
  EXPECT_TRUE(tools.get_nth_item(0)->get_expand());
  EXPECT_FALSE(tools.get_nth_item(1)->get_expand());
  EXPECT_EQ(w.back_to_assembly_button->get_border_width(), 5u);
  // Reference casts throw std::bad_cast when the button's child tree has another shape, which
  // fails the test.
  auto &content = dynamic_cast<Gtk::Alignment &>(*w.back_to_assembly_button->get_child());
  auto &row = dynamic_cast<Gtk::Box &>(*content.get_child());
  const std::vector<Gtk::Widget *> parts = row.get_children();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(dynamic_cast<Gtk::Image &>(*parts[0]).get_storage_type(), Gtk::IMAGE_STOCK);
  EXPECT_EQ(label_text(parts[1]), "back to Assembly");

  // The slot monitor page is in front while the window grows by 150 pixels; the notebook's height
  // is measured before the resize.
  show_infrastructure(2);
  const int notebook_height = pages.get_allocation().get_height();
  const int taller = w.get_allocation().get_height() + 150;
  w.resize(w.get_allocation().get_width(), taller);
  // The resize is asynchronous, so the test waits for the window's allocation to reach the new
  // height before comparing.
  ASSERT_TRUE(gui::wait_until([&] { return w.get_allocation().get_height() == taller; }));
  gui::settle();
  // The extra height must go elsewhere in the window, not into the notebook.
  EXPECT_EQ(pages.get_allocation().get_height(), notebook_height);

  // Setup is brought back to the front so the screenshot shows the page as built.
  show_infrastructure(0);
  gui::screenshot("infrastructure", GTK_WIDGET(w.gobj()));
}

TEST_F(MainWindowInfrastructure, ConfigurationHidesTheDebugAndDatabaseFramesAndGreysTheRest) {
  RecordingMainWindow &w = *window;
  show_infrastructure(1);
  EXPECT_FALSE(w.debug_flags_frame->get_visible());
  EXPECT_FALSE(w.database_location_frame->get_visible());
  // The frame's label widget is also checked, so a hidden frame is not sensitive underneath
  // either.
  EXPECT_FALSE(w.database_location_frame->get_label_widget()->get_sensitive());
  // The three outer frames are found upwards from widgets they hold, so the test does not depend
  // on their names.
  Gtk::Frame &base = *ancestor<Gtk::Frame>(*w.database_location_frame);
  Gtk::Frame &device = *ancestor<Gtk::Frame>(*w.debug_flags_frame);
  Gtk::Frame &assembly = *ancestor<Gtk::Frame>(*w.auto_lock_toggle);
  EXPECT_EQ(label_text(base.get_label_widget()), "base configuration");
  EXPECT_EQ(label_text(device.get_label_widget()), "connected device");
  EXPECT_EQ(label_text(assembly.get_label_widget()), "assembly");
  EXPECT_FALSE(base.get_sensitive());
  EXPECT_TRUE(device.get_sensitive());
  EXPECT_FALSE(assembly.get_sensitive());
  // B takes the spare height while it is empty
  auto &page = dynamic_cast<Gtk::Box &>(*device.get_parent());
  // Only the connected-device frame expands on its page; the other two keep their natural height.
  EXPECT_TRUE(packing(page, device).expand);
  EXPECT_FALSE(packing(page, base).expand);
  EXPECT_FALSE(packing(page, assembly).expand);

  EXPECT_EQ(w.database_path_label->get_text(), "...");
  // Ellipsizing at the start keeps the end of a long path, its file name, in view.
  EXPECT_EQ(w.database_path_label->get_ellipsize(), Pango::ELLIPSIZE_START);

  const std::vector<std::string> flags = {
      "BIT0: FLAG PWROFF SAVE ACTIVE",
      "BIT1: FLAG SEQLOCK 0",
      "BIT2: FLAG SEQLOCK 1",
      "BIT3: FLAG CORR 0",
      "BIT4: FLAG CORR 1",
      "BIT5: FLAG CAL LOCK",
      "BIT6: FLAG UNUSED 1",
      "BIT7: FLAG UNUSED 2",
  };
  Gtk::CheckButton *const checks[] = {w.flag_bit0_check, w.flag_bit1_check, w.flag_bit2_check, w.flag_bit3_check,
                                      w.flag_bit4_check, w.flag_bit5_check, w.flag_bit6_check, w.flag_bit7_check};
  EXPECT_EQ(w.flags_toolbar->get_orientation(), Gtk::ORIENTATION_VERTICAL);
  ASSERT_EQ(w.flags_toolbar->get_n_items(), 8);
  // Each check must sit in the toolbar item of its own index, so the toolbar's order is the bit
  // order.
  for (int bit = 0; bit < 8; ++bit) {
    EXPECT_EQ(checks[bit]->get_label(), flags[bit]);
    EXPECT_FALSE(checks[bit]->get_active());
    EXPECT_EQ(checks[bit]->get_parent(), w.flags_toolbar->get_nth_item(bit)) << "bit " << bit;
  }

  auto &locks = dynamic_cast<Gtk::Table &>(*w.lock_button->get_parent());
  const struct {
    Gtk::Button *button;
    const char *command;
    Gtk::Label *answer;
    const char *no_answer;
  } lock_rows[] = {
      {w.lock_button, "lock", w.lock_answer_label, "..."},
      {w.unlock_button, "unlock", w.unlock_answer_label, "..."},
      {w.locking_state_button, "locking state", w.locking_state_label, "unknown"},
  };
  // Each lock row puts its button in the table's first column and its answer label in the second,
  // on the row of its index, filling only horizontally.
  for (unsigned row = 0; row < 3; ++row) {
    EXPECT_EQ(lock_rows[row].button->get_label(), lock_rows[row].command);
    EXPECT_EQ(lock_rows[row].answer->get_text(), lock_rows[row].no_answer);
    EXPECT_EQ(attached(locks, *lock_rows[row].button), (Attached{0, 1, row, row + 1, GTK_FILL, 0, 0}));
    EXPECT_EQ(attached(locks, *lock_rows[row].answer), (Attached{1, 2, row, row + 1, GTK_FILL, 0, 0}));
  }
  EXPECT_EQ(locks.get_border_width(), 0u);

  Gtk::Toolbar &toggles = dynamic_cast<Gtk::Toolbar &>(*w.auto_lock_toggle->get_parent());
  ASSERT_EQ(toggles.get_n_items(), 3);
  // The labels are compared exactly as the window spells them.
  const char *const toggle_labels[] = {"auto lock", "accept any process", "slott attributes editable"};
  for (int i = 0; i < 3; ++i) {
    // Every item of the toggle toolbar must be a toggle tool button; the third is the
    // slot-attributes toggle checked below.
    auto &toggle = dynamic_cast<Gtk::ToggleToolButton &>(*toggles.get_nth_item(i));
    EXPECT_EQ(toggle.get_label(), toggle_labels[i]);
    EXPECT_TRUE(toggle.get_is_important()) << toggle_labels[i];
    EXPECT_FALSE(toggle.get_active());
  }
  EXPECT_EQ(toggles.get_nth_item(2), w.slot_attributes_editable_toggle);
  gui::screenshot("infrastructure_configuration", GTK_WIDGET(w.gobj()));

  // As the full mode shows it: a long path keeps its file name in view.
  w.debug_flags_frame->show();
  w.database_location_frame->show();
  std::string path = "/srv";
  while (path.size() < 400) path += "/assembly-line-4/station-12";
  w.database_path_label->set_text(path + "/norvane.db");
  gui::settle();
  // With that length the label's layout must actually be ellipsized, not just set to be.
  EXPECT_TRUE(w.database_path_label->get_layout()->is_ellipsized());
  gui::screenshot("infrastructure_full", GTK_WIDGET(w.gobj()));
}

TEST_F(MainWindowInfrastructure, SlotMonitorShowsBothScrollBarsWithoutRows) {
  RecordingMainWindow &w = *window;
  show_infrastructure(2);
  auto &scrolled = dynamic_cast<Gtk::ScrolledWindow &>(*w.tree_slot_monitor->get_parent());
  EXPECT_EQ(scrolled.get_border_width(), 5u);
  // The list has no rows, yet both scroll bars must still be visible.
  EXPECT_TRUE(list_is_empty(*w.tree_slot_monitor));
  EXPECT_TRUE(scrolled.get_hscrollbar()->is_visible());
  EXPECT_TRUE(scrolled.get_vscrollbar()->is_visible());
  gui::screenshot("infrastructure_slots", GTK_WIDGET(w.gobj()));
}

TEST_F(MainWindowInfrastructure, EveryDebugFlagShowsAtTheNaturalSizeNoneFoldedAway) {
  RecordingMainWindow &w = *window;
  // as the debug mode shows the page
  w.debug_flags_frame->show();
  show_infrastructure(1);
  Gtk::CheckButton *const checks[] = {w.flag_bit0_check, w.flag_bit1_check, w.flag_bit2_check, w.flag_bit3_check,
                                      w.flag_bit4_check, w.flag_bit5_check, w.flag_bit6_check, w.flag_bit7_check};
  // Being mapped means each check is actually on screen, so none is folded into a toolbar
  // overflow.
  for (int bit = 0; bit < 8; ++bit) EXPECT_TRUE(checks[bit]->is_mapped()) << "bit " << bit;
  gui::screenshot("infrastructure_debug_flags", GTK_WIDGET(w.gobj()));
}

}  // namespace
