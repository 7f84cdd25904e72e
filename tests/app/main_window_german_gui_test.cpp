// The main window in German, in each usage mode, on the plant's database: every page brought forward
// as a user brings it, the window's size request never larger than in English nor than the
// 1280×800 screen the README names, and the English window as large as it has always been. A
// screenshot of every German page for a person to look at.

#include "app/cv_easy.h"
#include "app/main_window/main_corvan.h"
#include "datastore/user_record.h"

#include <gmock/gmock.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/radiobutton.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/plant_window.h"
#include "app/ui_language.h"

namespace {

// The screen the README names.
constexpr int screen_width = 1280, screen_height = 800;

struct ModeCase {
  UsageMode mode;
  const char *name;
  // The English window's size request, as the layout has always made it.
  int english_width, english_height;
};

const ModeCase mode_cases[] = {
    {UsageMode::standard, "standard", 1273, 745}, {UsageMode::admin, "admin", 1273, 745},
    {UsageMode::easy, "easy", 1273, 745},         {UsageMode::debug, "debug", 1278, 771},
    {UsageMode::full, "full", 1278, 771},
};

void PrintTo(const ModeCase &mode, std::ostream *out) { *out << mode.name; }

// The notebooks that are `widget` or lie below it (not those inside them).
void notebooks_below(Gtk::Widget &widget, std::vector<Gtk::Notebook *> &found) {
  if (auto *notebook = dynamic_cast<Gtk::Notebook *>(&widget)) {
    found.push_back(notebook);
    return;
  }
  if (auto *container = dynamic_cast<Gtk::Container *>(&widget))
    for (Gtk::Widget *child : container->get_children())
      if (child->get_visible()) notebooks_below(*child, found);
}

// Opens every closed expander below `widget` that a user could open, as a click on its title does.
void open_expanders(Gtk::Widget &widget) {
  if (!widget.get_visible()) return;
  auto *expander = dynamic_cast<Gtk::Expander *>(&widget);
  if (expander && !expander->get_expanded() && expander->is_sensitive()) user::click(*expander);
  if (auto *container = dynamic_cast<Gtk::Container *>(&widget))
    for (Gtk::Widget *child : container->get_children()) open_expanders(*child);
}

// The texts of the labels on screen below `widget` (the tabs of notebooks included) that do not fit
// the room they were given: cut off, or drawn over their neighbours. Labels that wrap or ellipsize
// on purpose are not looked at.
void cut_labels(Gtk::Widget &widget, std::vector<std::string> &cut) {
  if (!widget.get_visible()) return;
  if (auto *label = dynamic_cast<Gtk::Label *>(&widget)) {
    int width = 0, height = 0, x_pad = 0, y_pad = 0;
    label->get_layout()->get_pixel_size(width, height);
    label->get_padding(x_pad, y_pad);
    const Gtk::Allocation room = label->get_allocation();
    if (gtk_widget_get_mapped(GTK_WIDGET(label->gobj())) && !label->get_line_wrap() &&
        label->get_ellipsize() == Pango::ELLIPSIZE_NONE &&
        (width + 2 * x_pad > room.get_width() || height + 2 * y_pad > room.get_height()))
      cut.push_back(label->get_text());
  }
  if (auto *notebook = dynamic_cast<Gtk::Notebook *>(&widget)) {
    for (int page = 0; notebook->get_show_tabs() && page < notebook->get_n_pages(); ++page)
      if (Gtk::Widget *tab = notebook->get_tab_label(*notebook->get_nth_page(page))) cut_labels(*tab, cut);
  }
  if (auto *container = dynamic_cast<Gtk::Container *>(&widget))
    for (Gtk::Widget *child : container->get_children()) cut_labels(*child, cut);
}

class GermanWindow : public PlantWindow, public ::testing::WithParamInterface<ModeCase> {
 protected:
  void SetUp() override {
    PlantWindow::SetUp();
    current_user_id = -1;
  }

  // The window of the mode built in `locale`, every page it reaches shown in turn; the largest size
  // request seen on the way. With a `shots` prefix each page also goes to a screenshot.
  Gtk::Requisition largest_size(const std::string &locale, const std::string &shots) {
    const ProgramLanguageScope language(locale);
    window = std::make_unique<TestWindow>(GetParam().mode);
    window->stop_idle();
    window->show();
    gui::settle();
    shots_ = shots;
    largest_ = {0, 0};
    TestWindow &w = *window;
    if (w.easy_frame->get_visible()) {
      look("assembly");
      user::click(w.easy_frame->preferences_button);
      look("configuration");
      // The preferences bring the Infrastruktur page forward; without the page tabs nothing leads
      // back to it, so its own tabs are gone through now.
      if (!w.main_notebook->get_show_tabs()) look_through(*w.infrastructure_box, "infrastructure");
    }
    // "Start" last: it is the one active at first, and pressing an active radio changes nothing.
    const std::pair<Gtk::RadioButton *, const char *> radios[] = {
        {w.settings_radio, "presets"}, {w.database_radio, "database"}, {w.fastener_data_radio, "data"},
        {w.messages_radio, "messages"}, {w.start_radio, "home"},
    };
    for (const auto &[radio, page] : radios) {
      SCOPED_TRACE(page);
      user::click(radio);
      look_through(*w.main_notebook->get_nth_page(w.main_notebook->get_current_page()), page);
    }
    // No radio leads to the Infrastruktur page: its tab does where the page tabs are shown (the easy
    // frame's preferences, as above, elsewhere).
    if (w.infrastructure_box->get_visible() && w.main_notebook->get_show_tabs()) {
      EXPECT_TRUE(user::open_page_of(*w.infrastructure_box));
      look_through(*w.infrastructure_box, "infrastructure");
    }
    window.reset();
    gui::settle();
    return largest_;
  }

  // The window as it stands: its size request counted, and its screenshot taken.
  void look(const std::string &page) {
    gui::settle();
    const Gtk::Requisition size = window->size_request();
    // The allocation follows the request once the X server has answered the resize, which a busy
    // machine delays past the settled main loop: a label is cut only if it stays so.
    std::vector<std::string> cut;
    gui::wait_until(
        [&] {
          gdk_display_sync(gdk_display_get_default());
          cut.clear();
          cut_labels(*window, cut);
          return cut.empty();
        },
        3000);
    EXPECT_EQ(cut, std::vector<std::string>()) << page;
    largest_.width = std::max(largest_.width, size.width);
    largest_.height = std::max(largest_.height, size.height);
    if (!shots_.empty()) {
      EXPECT_FALSE(gui::screenshot(shots_ + "_" + page, GTK_WIDGET(window->gobj())).empty());
    }
  }
  // Every page of the notebooks on `page`, each chosen by its tab as a user would, and theirs.
  void look_through(Gtk::Widget &page, const std::string &name) {
    std::vector<Gtk::Notebook *> notebooks;
    notebooks_below(page, notebooks);
    std::vector<Gtk::Notebook *> tabbed;
    for (Gtk::Notebook *notebook : notebooks)
      if (notebook->get_show_tabs() && notebook->get_n_pages() > 1) tabbed.push_back(notebook);
    if (tabbed.empty()) {
      open_expanders(page);
      return look(name);
    }
    for (size_t n = 0; n < tabbed.size(); ++n) {
      for (int tab = 0; tab < tabbed[n]->get_n_pages(); ++tab) {
        EXPECT_TRUE(user::open_page_of(*tabbed[n]->get_nth_page(tab)));
        const std::string shown = name + (tabbed.size() > 1 ? "_" + std::to_string(n) : "") + "_" + std::to_string(tab);
        look_through(*tabbed[n]->get_nth_page(tab), shown);
      }
      EXPECT_TRUE(user::open_page_of(*tabbed[n]->get_nth_page(0)));
    }
  }

  std::string shots_;
  Gtk::Requisition largest_{0, 0};
};

TEST_P(GermanWindow, FitsTheScreenAndNoPageIsLargerThanInEnglish) {
  const ModeCase &mode = GetParam();
  const Gtk::Requisition english = largest_size("C.UTF-8", "");
  EXPECT_EQ(english.width, mode.english_width);
  EXPECT_EQ(english.height, mode.english_height);
  const Gtk::Requisition german = largest_size("de_DE.UTF-8", std::string("de_") + mode.name);
  EXPECT_LE(german.width, english.width);
  EXPECT_LE(german.height, english.height);
  EXPECT_LE(german.width, screen_width);
  EXPECT_LE(german.height, screen_height);
  EXPECT_EQ(boxes, std::vector<std::string>());
  std::cout << mode.name << ": English " << english.width << "x" << english.height << ", German " << german.width
            << "x" << german.height << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Modes, GermanWindow, ::testing::ValuesIn(mode_cases),
                         [](const ::testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.name); });

class GermanDates : public PlantWindow {
 protected:
  void SetUp() override {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    PlantWindow::SetUp();
    current_user_id = -1;
  }
};

// Cumulated by day, the results list names the month of a date in German.
TEST_F(GermanDates, TheResultsByDayNameTheirMonthsInGerman) {
  // 5 March 2024, 13:00 in Berlin
  work.sql("insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) values "
           "(5,204512,1709640000,2000,0,1,1,'false')");
  const ProgramLanguageScope language("de_DE.UTF-8");
  window = std::make_unique<TestWindow>(UsageMode::standard);
  TestWindow &w = *window;
  w.stop_idle();
  w.show();
  gui::settle();
  user::click(w.fastener_data_radio);
  user::click(w.show_filter_button);
  user::choose_item(*w.cumulation_combo, 1);
  ASSERT_EQ(w.cumulation_combo->get_active_text(), "Datum");
  user::click(w.hide_filter_button);
  std::vector<std::string> dates;
  for (const cH_RowDataBase &row : w.tree_results->getStore()->getModel().get_lines())
    dates.push_back(row->column_value(16, nullptr)->text());
  EXPECT_THAT(dates, ::testing::Contains("5 M\xc3\xa4r 2024"));
  EXPECT_THAT(dates, ::testing::Contains("5 Jan 2026"));
  // the date column lies at the right end of the list
  Gtk::Adjustment &across = *w.tree_results->get_hadjustment();
  across.set_value(across.get_upper() - across.get_page_size());
  gui::settle();
  EXPECT_FALSE(gui::screenshot("de_results_by_day", GTK_WIDGET(w.gobj())).empty());
  EXPECT_EQ(boxes, std::vector<std::string>());
}

}  // namespace
