// The Messages page of a freshly built main window under Xvfb: the load counters in their cells, the
// message list and its two buttons, with a screenshot.

#include "app/generated/main_corvan_glade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Last: they bring in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "main_window_recorder.h"

namespace {

// Each test starts with the Messages page in front, and the window's calls list is emptied only
// after everything set up here has run.
class MainWindowMessages : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // A fatal failure in the base set-up leaves no usable window, so the page is not touched.
    if (HasFatalFailure()) return;
    // the radio clicked, the page brought forward as the window class does
    user::click(window->messages_radio);
    window->main_notebook->set_current_page(int(MainPage::messages));
    // Settling runs the handlers of the click and the page change now, so whatever calls they
    // record are cleared next and never reach a test.
    gui::settle();
    window->calls.clear();
  }
};

TEST_F(MainWindowMessages, EveryLoadLabelSitsInTheColumnOfItsLoad) {
  RecordingMainWindow &w = *window;
  auto &table = dynamic_cast<Gtk::Table &>(*w.top_load3_date_label->get_parent());
  guint rows = 0, columns = 0;
  // The table's size is read through its GTK properties: 3 rows (load, date, time) by 5 columns
  // (the captions plus four loads).
  g_object_get(table.gobj(), "n-rows", &rows, "n-columns", &columns, nullptr);
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(columns, 5u);
  EXPECT_EQ(table.get_border_width(), 3u);

  // Only the value row, row 0, expands across; the date and time rows merely fill.
  const unsigned fill = GTK_FILL, expand_fill = GTK_EXPAND | GTK_FILL;
  const struct {
    const char *name;
    Gtk::Label *label;
    unsigned load, row;
  } cells[] = {
      {"load 1", w.top_load1_value_label, 1, 0}, {"load 2", w.top_load2_value_label, 2, 0},
      {"load 3", w.top_load3_value_label, 3, 0}, {"load 4", w.top_load4_value_label, 4, 0},
      {"date 1", w.top_load1_date_label, 1, 1},  {"date 2", w.top_load2_date_label, 2, 1},
      {"date 3", w.top_load3_date_label, 3, 1},  {"date 4", w.top_load4_date_label, 4, 1},
      {"time 1", w.top_load1_time_label, 1, 2},  {"time 2", w.top_load2_time_label, 2, 2},
      {"time 3", w.top_load3_time_label, 3, 2},  {"time 4", w.top_load4_time_label, 4, 2},
  };
  for (const auto &cell : cells) {
    SCOPED_TRACE(cell.name);
    // Load n spans columns n to n+1, so load 3 sits in 3..4. Row r spans r to r+1, and both
    // paddings are 0.
    EXPECT_EQ(attached(table, *cell.label),
              (Attached{cell.load, cell.load + 1, cell.row, cell.row + 1, cell.row == 0 ? expand_fill : fill, 0, 0}));
    EXPECT_EQ(cell.label->get_text(), "");
    EXPECT_TRUE(cell.label->get_use_markup());
  }
  // the captions of the rows, in the first column
  std::vector<std::string> captions(3);
  // Captions are the children attached at column 0. Their top attachment indexes the vector, so
  // at() throws if a caption sits below row 2.
  for (Gtk::Widget *child : table.get_children()) {
    const Attached at = attached(table, *child);
    if (at.left == 0) {
      EXPECT_EQ(at.x, 0u);
      captions.at(at.top) = dynamic_cast<Gtk::Label &>(*child).get_text();
    }
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Load", "Date", "Time"}));

  // What the window class writes is shown as markup; each column shows its own load.
  for (const auto &cell : cells) {
    const std::string load = std::to_string(cell.load);
    // These pieces wrap the load number. Row 0 of load 1 gives "<b>11.5</b>", row 1 of load 3
    // gives "03.12.2026", and row 2 of load 1 gives "14:01:00".
    const char *const shown[] = {"<b>1", ".5</b>", "0", ".12.2026", "14:0", ":00"};
    cell.label->set_label(shown[2 * cell.row] + load + shown[2 * cell.row + 1]);
  }
  w.load_total_label->set_label("<b>4711</b>");
  // get_text returns the text without markup, so "<b>11.5</b>" reads as "11.5".
  EXPECT_EQ(w.top_load1_value_label->get_text(), "11.5");
  EXPECT_EQ(w.top_load3_date_label->get_text(), "03.12.2026");
  EXPECT_EQ(w.load_total_label->get_text(), "4711");
  gui::screenshot("messages", GTK_WIDGET(w.gobj()));
}

TEST_F(MainWindowMessages, CountersKeepTheirSizeAndTheListTakesTheRest) {
  RecordingMainWindow &w = *window;
  // Each group is found as the nearest Notebook above one of its widgets; the tab texts below
  // confirm which group is which.
  Gtk::Notebook &counter = *ancestor<Gtk::Notebook>(*w.load_total_label);
  Gtk::Notebook &top_loads = *ancestor<Gtk::Notebook>(*w.top_load1_value_label);
  Gtk::Notebook &list = *ancestor<Gtk::Notebook>(*w.tree_messages);
  EXPECT_EQ(tab_text(counter, 0), "Load Counter");
  EXPECT_EQ(tab_text(top_loads, 0), "Top Loads");
  EXPECT_EQ(tab_text(list, 0), "Message List");
  EXPECT_GE(counter.get_allocation().get_height(), 136);
  EXPECT_GE(w.load_total_label->get_allocation().get_width(), 100);
  EXPECT_EQ(counter.get_allocation().get_width(), top_loads.get_allocation().get_width());
  EXPECT_TRUE(list_is_empty(*w.tree_messages));

  EXPECT_FALSE(w.delete_message_button->get_sensitive());
  EXPECT_FALSE(w.save_messages_button->get_sensitive());
  EXPECT_EQ(tip_of(*w.delete_message_button), "delete selected message");
  EXPECT_EQ(item_tip_of(*w.save_messages_button), "save edited messages at device as acknowledged");
  // The toolbar holds 3 items. The first expands and pushes the rest to the right end, and save is
  // the last.
  Gtk::Toolbar &tools = dynamic_cast<Gtk::Toolbar &>(*w.delete_message_button->get_parent());
  ASSERT_EQ(tools.get_n_items(), 3);
  EXPECT_TRUE(tools.get_nth_item(0)->get_expand());
  EXPECT_EQ(tools.get_nth_item(2), w.save_messages_button);
  EXPECT_TRUE(
      shows_picture(dynamic_cast<Gtk::Image &>(*w.save_messages_button->get_icon_widget()), Picture::floppy_disk));

  // A taller and wider window: the list takes all the height, both groups share the width.
  const int counter_height = counter.get_allocation().get_height();
  const int list_height = list.get_allocation().get_height();
  const int pages_height = w.main_notebook->get_allocation().get_height();
  // The window grows by 120 pixels in height and 200 in width. The wait holds until the new height
  // is actually allocated, so the measurements are taken afterwards.
  const int taller = w.get_allocation().get_height() + 120, wider = w.get_allocation().get_width() + 200;
  w.resize(wider, taller);
  ASSERT_TRUE(gui::wait_until([&] { return w.get_allocation().get_height() == taller; }));
  gui::settle();
  EXPECT_EQ(counter.get_allocation().get_height(), counter_height);
  const int pages_grew = w.main_notebook->get_allocation().get_height() - pages_height;
  EXPECT_GT(pages_grew, 0);
  // Every pixel the pages gained goes to the message list, while the counter keeps its height.
  EXPECT_EQ(list.get_allocation().get_height(), list_height + pages_grew);
  EXPECT_EQ(counter.get_allocation().get_width(), top_loads.get_allocation().get_width());
}

}  // namespace
