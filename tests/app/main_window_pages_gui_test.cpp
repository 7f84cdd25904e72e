// The Home, Database and Fastener Data pages of a freshly built main window under Xvfb, with a
// screenshot of each for a person to look at.

#include "app/generated/main_corvan_glade.h"
#include "rules/window_actions.h"

#include <gtest/gtest.h>
#include <gtkmm/alignment.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Last: they bring in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "main_window_recorder.h"

namespace {

// Checks the Home, Database and Fastener Data pages of a freshly built main window: toolbar
// buttons, group notebooks, the sequence name entry, widths before and after a resize, and the
// Fastener Data filter's time row. Each test builds its window through the MainWindowTest fixture,
// which fails at teardown if any recorded handler call is left or the toolkit complained.
// show_page therefore clears the calls its own clicks cause. Each test ends with a screenshot of
// the page it checked for a person to look at.
class MainWindowPages : public MainWindowTest {
 protected:
  // Brings a page forward: its radio clicked, its page made current as the window class does. The
  // handlers those changes reach are not what these tests look at.
  void show_page(Gtk::RadioButton *radio, MainPage page) {
    // The click reaches the radio's toggled handler, which records a call.
    user::click(radio);
    window->main_notebook->set_current_page(int(page));
    gui::settle();
    // Cleared so the fixture's teardown, which expects no recorded calls, does not count the page
    // change.
    window->calls.clear();
  }
};

// A picture button of a toolbar as the fresh layout leaves it.
struct ToolState {
  // A button whose tooltip, sensitivity and homogeneous flag are checked against the fresh layout.
  Gtk::ToolButton *button;
  const char *tooltip;
  bool sensitive, homogeneous;
};

TEST_F(MainWindowPages, ToolButtonsCarryTheirTooltipsTwiceAndWaitForTheWindowClass) {
  RecordingMainWindow &w = *window;
  // The homogeneous flags of the Fastener Data buttons differ on purpose: yes, no, no, and yes on
  // the filter page.
  const ToolState tools[] = {
      {w.wrench_up_button, "move entry up by 1", false, true},
      {w.wrench_down_button, "move entry down by 1", false, true},
      {w.wrench_to_database_button, "copy sequence from wrench to databse", false, true},
      {w.wrench_remove_button, "remove sequence from wrench", false, true},
      {w.database_to_wrench_button, "add sequence from database to wrench", false, true},
      {w.new_sequence_button, "new sequence", true, true},
      {w.copy_sequence_button, "copy sequence", false, true},
      {w.delete_sequence_button, "delete sequence", false, true},
      {w.step_up_button, "move the step up", false, true},
      {w.step_down_button, "move the step down", false, true},
      {w.save_steps_button, "save sequence steps", false, true},
      {w.remove_step_button, "remove step from sequence", false, true},
      {w.add_step_button, "add step to sequence", false, true},
      {w.copy_fastener_button, "copy fastener settings", false, true},
      {w.new_fastener_button, "create new fastener settings", true, true},
      {w.edit_fastener_button, "edit selected fastener settings", false, true},
      {w.delete_fastener_button, "delete selected fastener settings", false, true},
      {w.show_filter_button, "show filter settings", true, true},
      {w.reset_filter_button, "reset filter settings", true, false},
      {w.delete_results_button, "delete selected fastener data entries", false, false},
      {w.hide_filter_button, "hide filter setting", true, true},
  };
  // The tooltip is the scoped trace, so a failing check names the button it came from.
  for (const ToolState &tool : tools) {
    SCOPED_TRACE(tool.tooltip);
    ASSERT_NE(tool.button, nullptr);
    // The tooltip is read in two places: the window's Gtk::Tooltips data and the item's inner
    // button.
    EXPECT_EQ(tip_of(*tool.button), tool.tooltip);
    EXPECT_EQ(item_tip_of(*tool.button), tool.tooltip);
    EXPECT_EQ(tool.button->get_sensitive(), tool.sensitive);
    EXPECT_EQ(tool.button->get_homogeneous(), tool.homogeneous);
    EXPECT_FALSE(tool.button->get_expand());
    EXPECT_FALSE(tool.button->get_is_important());
    EXPECT_TRUE(tool.button->get_visible());
    ASSERT_NE(tool.button->get_icon_widget(), nullptr);
    EXPECT_TRUE(tool.button->get_icon_widget()->get_visible());
    // An empty label leaves only the icon.
    EXPECT_EQ(tool.button->get_label(), "");
  }
}

// The reference cast throws std::bad_cast when the item's parent is not a toolbar, which fails the
// test.
Gtk::Toolbar &toolbar_of(Gtk::ToolItem &item) { return dynamic_cast<Gtk::Toolbar &>(*item.get_parent()); }

// The group notebook a list belongs to: list, scrolled window, page box, notebook.
Gtk::Notebook &group_of(Gtk::Widget &list) {
  // Three steps up from the list reach its notebook; a changed nesting makes the cast throw.
  return dynamic_cast<Gtk::Notebook &>(*list.get_parent()->get_parent()->get_parent());
}

TEST_F(MainWindowPages, HomeHasTwoEqualGroupsWithUnfoldedToolbars) {
  RecordingMainWindow &w = *window;
  show_page(w.start_radio, MainPage::home);
  Gtk::Toolbar &wrench_tools = toolbar_of(*w.wrench_up_button);
  Gtk::Toolbar &database_tools = toolbar_of(*w.database_to_wrench_button);
  for (Gtk::Toolbar *bar : {&wrench_tools, &database_tools}) {
    EXPECT_FALSE(bar->get_show_arrow());
    EXPECT_EQ(bar->get_toolbar_style(), Gtk::TOOLBAR_BOTH_HORIZ);
  }
  // a spacer keeps "remove" at the right end, "add" stays at the left end
  ASSERT_EQ(wrench_tools.get_n_items(), 5);
  // Item 3 is the expanding spacer, so item 4, "remove", is pushed to the right end.
  EXPECT_TRUE(wrench_tools.get_nth_item(3)->get_expand());
  EXPECT_EQ(wrench_tools.get_nth_item(4), w.wrench_remove_button);
  // The database toolbar is mirrored: "add" first, the expanding item right after it.
  EXPECT_EQ(database_tools.get_nth_item(0), w.database_to_wrench_button);
  EXPECT_TRUE(database_tools.get_nth_item(1)->get_expand());

  Gtk::Notebook &wrench = group_of(*w.tree_wrench_sequences);
  Gtk::Notebook &database = group_of(*w.tree_database_sequences);
  EXPECT_TRUE(wrench.get_show_border());
  EXPECT_FALSE(database.get_show_border());
  EXPECT_EQ(tab_text(wrench, 0), "Sequences in Wrench");
  EXPECT_EQ(tab_text(database, 0), "Sequences in Database");
  // The homogeneous page box gives both groups the same width, checked next on their allocations.
  Gtk::HBox &page = dynamic_cast<Gtk::HBox &>(*w.main_notebook->get_nth_page(int(MainPage::home)));
  EXPECT_TRUE(page.get_homogeneous());
  EXPECT_EQ(wrench.get_allocation().get_width(), database.get_allocation().get_width());
  EXPECT_TRUE(list_is_empty(*w.tree_wrench_sequences));
  EXPECT_TRUE(list_is_empty(*w.tree_database_sequences));

  gui::screenshot("home", GTK_WIDGET(w.gobj()));
}

TEST_F(MainWindowPages, DatabaseNameTakesTwentyCharactersAndSequencesStayNarrow) {
  RecordingMainWindow &w = *window;
  show_page(w.database_radio, MainPage::database);
  // Each of the three toolbars ends with its delete or remove button, with an expanding item just
  // before it.
  for (Gtk::ToolButton *last : {w.delete_sequence_button, w.remove_step_button, w.delete_fastener_button}) {
    Gtk::Toolbar &bar = toolbar_of(*last);
    EXPECT_EQ(bar.get_nth_item(bar.get_n_items() - 1), last);
    EXPECT_TRUE(bar.get_nth_item(bar.get_n_items() - 2)->get_expand());
  }

  Gtk::Entry &name = *w.sequence_name_entry;
  EXPECT_FALSE(name.get_sensitive());
  EXPECT_EQ(name.get_text(), "");
  EXPECT_EQ(name.get_max_length(), 20);
  EXPECT_FALSE(name.get_has_frame());
  EXPECT_FALSE(name.get_activates_default());
  EXPECT_EQ(tip_of(name), "edit sequence name\n\tconfirm with <Enter>\n\tcancel with <Esc>");
  // The layout leaves the entry greyed, and a greyed entry would take no typing.
  name.set_sensitive(true);  // as the window class opens it for a sequence chosen
  // Twenty-one letters against a maximum of 20: "U" is refused.
  user::type(name, "ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(name.get_text(), "ABCDEFGHIJKLMNOPQRST");
  // every key released reaches the window class, the one refused too
  const std::size_t releases = 21;
  // Twenty-one releases, one per key typed, including the refused "U".
  EXPECT_EQ(w.calls, std::vector<std::string>(releases, "on_sequence_name_key_release"));
  // The entry is emptied and the calls cleared so that teardown sees neither the text nor the
  // releases.
  user::replace_text(name, "");
  w.calls.clear();
  name.set_sensitive(false);

  Gtk::Notebook &sequences = group_of(*w.tree_sequences);
  Gtk::Notebook &steps = group_of(*w.tree_sequence_steps);
  Gtk::Notebook &fasteners = group_of(*w.tree_fasteners);
  EXPECT_EQ(tab_text(sequences, 0), "Sequences");
  EXPECT_EQ(tab_text(steps, 0), "Sequence Steps");
  EXPECT_EQ(tab_text(fasteners, 0), "Fastener");
  int width = 0, height = 0;
  // Only the width of the size request is checked; 133 is the sequences toolbar's requested width.
  toolbar_of(*w.new_sequence_button).get_size_request(width, height);
  EXPECT_EQ(width, 133);
  for (SimpleTree *list : {w.tree_sequences, w.tree_sequence_steps, w.tree_fasteners})
    EXPECT_TRUE(list_is_empty(*list));

  const int sequences_before = sequences.get_allocation().get_width();
  const int steps_before = steps.get_allocation().get_width();
  const int fasteners_before = fasteners.get_allocation().get_width();
  const int pages_before = w.main_notebook->get_allocation().get_width();
  EXPECT_EQ(sequences_before, 316);
  // wide enough that no toolbar folds its buttons behind the arrow
  const int wider = std::max(w.get_allocation().get_width() + 240, 1200);
  w.resize(wider, w.get_allocation().get_height());
  // The resize reaches the window asynchronously through the X server; if the width never arrives,
  // the remaining width checks are skipped.
  ASSERT_TRUE(gui::wait_until([&] { return w.get_allocation().get_width() == wider; }));
  gui::settle();
  // The sequences group keeps its 316 while the window widens.
  EXPECT_EQ(sequences.get_allocation().get_width(), 316);
  const int steps_grew = steps.get_allocation().get_width() - steps_before;
  const int fasteners_grew = fasteners.get_allocation().get_width() - fasteners_before;
  // The main notebook's whole growth goes to the steps and fastener groups, none to sequences.
  EXPECT_EQ(steps_grew + fasteners_grew, w.main_notebook->get_allocation().get_width() - pages_before);
  EXPECT_GT(steps_grew, 0);
  // The growth is split evenly to within one pixel, e.g. 241 as 120 and 121.
  EXPECT_LE(std::abs(steps_grew - fasteners_grew), 1) << steps_grew << " and " << fasteners_grew;

  gui::screenshot("database", GTK_WIDGET(w.gobj()));
}

TEST_F(MainWindowPages, FastenerDataShowsBothTabsAndTheTimeRowInOrder) {
  RecordingMainWindow &w = *window;
  show_page(w.fastener_data_radio, MainPage::fastener_data);
  Gtk::Notebook &results = *w.results_notebook;
  // The results notebook is the page itself, with no box around it.
  EXPECT_EQ(w.main_notebook->get_nth_page(int(MainPage::fastener_data)), &results);
  ASSERT_EQ(results.get_n_pages(), 2);
  EXPECT_EQ(results.get_current_page(), 0);
  EXPECT_TRUE(results.get_show_tabs());
  EXPECT_EQ(results.get_nth_page(0), w.results_list_box);
  EXPECT_EQ(results.get_nth_page(1), w.results_filter_box);
  EXPECT_TRUE(w.results_list_box->get_visible());
  EXPECT_TRUE(w.results_filter_box->get_visible());
  EXPECT_EQ(tab_text(results, 0), "Fastener Data");
  EXPECT_EQ(tab_text(results, 1), "Fastener Data Filter");

  EXPECT_EQ(toolbar_of(*w.hide_filter_button).get_nth_item(0), w.hide_filter_button);

  // The time row is the table holding the cumulation combo.
  Gtk::Table &time = dynamic_cast<Gtk::Table &>(*w.cumulation_combo->get_parent());
  std::map<unsigned, Gtk::Widget *> row;
  // The children are keyed by left column, so they are read in column order whatever order
  // get_children gives. Two children in one column would collapse to one entry and fail the size
  // check.
  for (Gtk::Widget *child : time.get_children()) row[attached(time, *child).left] = child;
  ASSERT_EQ(row.size(), 6u);
  // A child that is not a label reads as "(no label)", so a mismatch prints something readable.
  auto text = [](Gtk::Widget *w) {
    auto *label = dynamic_cast<Gtk::Label *>(w);
    return label ? label->get_text() : Glib::ustring("(no label)");
  };
  EXPECT_EQ(text(row[0]), "Cumulation");
  EXPECT_EQ(row[1], w.cumulation_combo);
  EXPECT_EQ(text(row[2]), "from");
  EXPECT_EQ(row[3], w.filter_from_datewin);
  EXPECT_EQ(text(row[4]), "to");
  EXPECT_EQ(row[5], w.filter_to_datewin);
  // Columns 3 to 4, row 0 to 1, no horizontal options, vertical fill and 5 pixels of horizontal
  // padding.
  EXPECT_EQ(attached(time, *w.filter_from_datewin), (Attached{3, 4, 0, 1, 0, GTK_FILL, 5}));
  EXPECT_EQ(attached(time, *row[4]), (Attached{4, 5, 0, 1, GTK_FILL, 0, 0}));
  auto &time_frame = dynamic_cast<Gtk::Frame &>(*time.get_parent());
  EXPECT_EQ(text(time_frame.get_label_widget()), "Time");

  Gtk::CheckButton &only = *w.connected_device_only_check;
  EXPECT_EQ(only.get_label(), "connencted device data only");
  EXPECT_FALSE(only.get_use_underline());
  EXPECT_FALSE(only.get_active());
  EXPECT_TRUE(only.get_mode());
  EXPECT_EQ(tip_of(only), "show only fastener data in the database belonging to connected device");
  // No child of the filter box expands, so the filter stays packed at its natural height.
  for (Gtk::Widget *child : w.results_filter_box->get_children())
    EXPECT_FALSE(packing(*w.results_filter_box, *child).expand);
  EXPECT_TRUE(list_is_empty(*w.tree_results));

  gui::screenshot("fastener_data", GTK_WIDGET(w.gobj()));
  // The filter tab is opened by the user's way in, and its page gets a second screenshot.
  user::open_page_of(*w.results_filter_box);
  gui::screenshot("fastener_data_filter", GTK_WIDGET(w.gobj()));
}

}  // namespace
