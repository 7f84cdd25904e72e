// The searchable combo box in a real window under Xvfb, with an owner that answers its searches
// from a fixed table of rows, one row a call, as a query would.

#include "widgets/SearchComboContent3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// last: the X headers it brings define None and Bool
#include "user_input.h"
#include "widget_window.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

template <class T>
struct TableOwner {
  explicit TableOwner(SearchComboContent3<T> &c) : combo(c) {
    combo.search_request().connect(sigc::mem_fun(*this, &TableOwner::on_search));
    combo.value_chosen().connect([this] { ++chosen; });
  }
  void on_search(int *more, int context) {
    contexts.push_back(context);
    if (context == search_typed || context == search_all) {
      pending.clear();
      const std::string typed = combo.entry_text();
      for (const auto &r : rows)
        if (context == search_all || r.first.compare(0, typed.size(), typed) == 0) pending.push_back(r);
    }
    if (context != search_over && !pending.empty()) {
      combo.add_choice(pending.front().first, pending.front().second);
      pending.erase(pending.begin());
      *more = !pending.empty();
    }
  }

  SearchComboContent3<T> &combo;
  std::vector<std::pair<std::string, T>> rows;
  std::vector<std::pair<std::string, T>> pending;
  std::vector<int> contexts;
  int chosen = 0;
};

class SearchComboGui : public testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    combo = std::make_unique<SearchComboContent3<int>>();
    owner = std::make_unique<TableOwner<int>>(*combo);
    owner->rows = {{"Cell", 1}, {"Cell 2", 2}, {"Bench", 3}, {"Cellar", 4}};
    window = show_in_window(*combo);
  }
  void TearDown() override {
    owner.reset();
    combo.reset();
    window.reset();
    gui::settle();
    EXPECT_THAT(gui::complaints(), IsEmpty());
  }

  std::vector<std::string> list_texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < int(combo->list_size()); ++i) texts.push_back(row_text(i));
    return texts;
  }
  std::string row_text(int i) const {
    const Gtk::TreeModel::Children rows = list()->children();
    Gtk::TreeModel::iterator row = rows.begin();
    std::advance(row, i);
    return Glib::ustring(row->get_value(SearchComboContent3<int>::cols_t.text));
  }
  Glib::RefPtr<Gtk::TreeModel> list() const { return user::entry_of(*combo).get_completion()->get_model(); }
  // The completion's list window, which opens after the completion's own short delay; null if none.
  Gtk::Window *shown_list() const {
    Gtk::Window *shown = nullptr;
    gui::wait_until([&] {
      for (Gtk::Window *w : Gtk::Window::list_toplevels())
        if (w != window.get() && w->is_visible()) shown = w;
      return shown != nullptr;
    }, 5000);
    return shown;
  }
  void type(const std::string &text) {
    user::entry_of(*combo).set_text(text);
    gui::settle();
  }

  std::unique_ptr<Gtk::Window> window;
  std::unique_ptr<SearchComboContent3<int>> combo;
  std::unique_ptr<TableOwner<int>> owner;
};

}  // namespace

TEST_F(SearchComboGui, TypingSearchesForTheTypedText) {
  type("C");
  EXPECT_THAT(owner->contexts, ElementsAre(1, 0, 0, 2));
  EXPECT_THAT(list_texts(), ElementsAre("Cell", "Cell 2", "Cellar"));
  owner->contexts.clear();
  type("Ce");
  EXPECT_THAT(owner->contexts, ElementsAre(1, 0, 0, 2));
  owner->contexts.clear();
  type("B");
  EXPECT_THAT(owner->contexts, ElementsAre(1, 2));
  EXPECT_THAT(list_texts(), ElementsAre("Bench"));
  EXPECT_EQ(owner->chosen, 0);
}

TEST_F(SearchComboGui, TheArrowListsEverythingAndTheCompletionShowsIt) {
  window->present();
  user::arrow_of(*combo).clicked();
  EXPECT_THAT(owner->contexts, ElementsAre(3, 0, 0, 0, 2));
  EXPECT_THAT(list_texts(), ElementsAre("Cell", "Cell 2", "Bench", "Cellar"));
  EXPECT_TRUE(user::entry_of(*combo).is_focus());
  EXPECT_NE(shown_list(), nullptr);
  gui::screenshot("search_combo");
  EXPECT_THAT(owner->contexts, ElementsAre(3, 0, 0, 0, 2));
}

// A row far wider than the screen (a name of 128 kB some other program stored) is cut in the list:
// the list's window stays on the screen, and the window system has nothing to refuse.
TEST_F(SearchComboGui, ARowWiderThanTheScreenIsCutInTheList) {
  std::string wide;
  while (wide.size() < 128 * 1024) wide += "Name";
  owner->rows.emplace_back(wide, 5);
  window->present();
  user::arrow_of(*combo).clicked();
  Gtk::Window *shown = shown_list();
  ASSERT_NE(shown, nullptr);
  gui::settle();
  EXPECT_LE(shown->get_width(), shown->get_screen()->get_width());
  gui::screenshot("search_combo_wide_row");
  EXPECT_THAT(gui::complaints(), IsEmpty());
}

// The value is what the entry shows: typed text has none, whether its search found rows or not,
// until a row is chosen; the arrow's whole list leaves the entry, and so the value, alone.
TEST_F(SearchComboGui, TypedTextForgetsTheValueTheWholeListKeepsIt) {
  for (const char *typed : {"Z", "Be"}) {
    combo->show_value("Outside", 7);
    type(typed);
    EXPECT_EQ(combo->current_value(), 0) << typed;
  }
  EXPECT_EQ(combo->list_size(), 1u);
  user::press_enter(user::entry_of(*combo));
  EXPECT_EQ(combo->current_value(), 3);
  user::arrow_of(*combo).clicked();
  EXPECT_EQ(combo->list_size(), 4u);
  EXPECT_EQ(combo->entry_text(), "Bench");
  EXPECT_EQ(combo->current_value(), 3);
}

// The value goes with the text the choice showed: an edit of any kind ends it, even one back to the
// same text; only a choice (or the program's show_value) gives it again. Each change is told once.
TEST_F(SearchComboGui, TheValueIsTheChosenRowsOnlyWhileTheEntryShowsItsTextUnchanged) {
  int told = 0;
  combo->choice_changed().connect([&] { ++told; });
  Gtk::Entry &entry = user::entry_of(*combo);
  const struct {
    const char *what;
    std::function<void()> act;
    const char *text;
    int value;
    int told;  // choice_changed since the step before
  } steps[] = {
      {"a row chosen", [&] { user::choose_by_typing(*combo, "Cellar"); }, "Cellar", 4, 1},
      {"a letter taken back", [&] { user::take_back_letter(entry); }, "Cella", 0, 1},
      {"the letter typed again", [&] { user::type(entry, "r"); }, "Cellar", 0, 0},
      {"Enter", [&] { user::press_enter(entry); }, "Cellar", 4, 1},
      {"a text several rows begin with", [&] { user::replace_text(entry, "Ce"); }, "Ce", 0, 1},
      {"a text no row has", [&] { user::replace_text(entry, "Z"); }, "Z", 0, 0},
      {"a value shown", [&] { combo->show_value("Outside", 7); }, "Outside", 7, 1},
      {"its text pasted over", [&] { user::paste_over(entry, "Outside"); }, "Outside", 0, 1},
      {"cleared", [&] { combo->clear_value(); }, "", 0, 0},
      {"the arrow", [&] { user::click(user::arrow_of(*combo)); }, "", 0, 0},
  };
  for (const auto &step : steps) {
    told = 0;
    step.act();
    EXPECT_EQ(combo->entry_text(), step.text) << step.what;
    EXPECT_EQ(combo->shows_choice(), step.value != 0) << step.what;
    EXPECT_EQ(combo->current_value(), step.value) << step.what;
    EXPECT_EQ(told, step.told) << step.what;
  }
}

TEST_F(SearchComboGui, EnterChoosesTheOnlyRowOrTheRowOfTheSameText) {
  const struct {
    const char *typed;     // the search
    const char *at_enter;  // the entry's text when Enter comes
    int expected;          // 0: nothing chosen
    const char *chosen_text;
  } cases[] = {
      {"B", "Bx", 3, "Bench"},      // the only row, whatever the text
      {"Cell", "Cell", 1, "Cell"},  // Cell, Cell 2, Cellar: the first of the same text
      {"C", "Cell 2", 2, "Cell 2"},
      {"C", "Ce", 0, "Ce"},  // no row of that text
      {"Z", "Z", 0, "Z"},
  };
  for (const auto &c : cases) {
    combo->clear_value();
    type(c.typed);
    const unsigned rows = combo->list_size();
    // the text at Enter, put there without a search
    combo->put_text(c.at_enter);
    owner->contexts.clear();
    owner->chosen = 0;
    user::entry_of(*combo).activate();
    gui::settle();
    EXPECT_THAT(owner->contexts, IsEmpty()) << c.typed;
    EXPECT_EQ(combo->list_size(), rows) << c.typed;
    EXPECT_EQ(owner->chosen, c.expected ? 1 : 0) << c.typed;
    EXPECT_EQ(combo->current_value(), c.expected) << c.typed;
    EXPECT_EQ(combo->entry_text(), c.chosen_text) << c.typed;
  }
}

TEST_F(SearchComboGui, AChoiceFromTheCompletionListSetsTheTextWithoutASearch) {
  type("C");
  owner->contexts.clear();
  const Glib::RefPtr<Gtk::EntryCompletion> completion = user::entry_of(*combo).get_completion();
  Gtk::TreeModel::iterator second = list()->children().begin();
  ++second;
  gboolean handled = FALSE;
  g_signal_emit_by_name(completion->gobj(), "match-selected", list()->gobj(), second.gobj(), &handled);
  gui::settle();
  EXPECT_TRUE(handled);
  EXPECT_EQ(combo->entry_text(), "Cell 2");
  EXPECT_EQ(combo->current_value(), 2);
  EXPECT_EQ(owner->chosen, 1);
  EXPECT_THAT(owner->contexts, IsEmpty());
  EXPECT_EQ(combo->list_size(), 3u);
  // after a choice the next search lists everything
  combo->select_value(4);
  EXPECT_THAT(owner->contexts, IsEmpty());
  user::arrow_of(*combo).clicked();
  EXPECT_EQ(owner->contexts.front(), 3);
}

TEST_F(SearchComboGui, ShowValueAndPutTextSearchNothing) {
  type("C");
  owner->contexts.clear();
  combo->show_value("Somewhere", 42);
  combo->put_text("Elsewhere");
  gui::settle();
  EXPECT_THAT(owner->contexts, IsEmpty());
  EXPECT_EQ(combo->list_size(), 3u);
  EXPECT_EQ(combo->entry_text(), "Elsewhere");
  EXPECT_EQ(combo->current_value(), 42);
  EXPECT_EQ(owner->chosen, 0);
}

TEST_F(SearchComboGui, SelectValueFillsAnEmptyListWithEverythingAndChooses) {
  EXPECT_TRUE(combo->select_value(3));
  EXPECT_THAT(owner->contexts, ElementsAre(3, 0, 0, 0, 2));
  EXPECT_EQ(combo->current_value(), 3);
  EXPECT_EQ(combo->entry_text(), "Bench");
  EXPECT_EQ(owner->chosen, 1);
}

// A row that a typed search left out of the list is looked for in the whole list; an id of no row
// changes nothing.
TEST_F(SearchComboGui, SelectValueSearchesTheWholeListForARowATypedSearchLeftOut) {
  type("Cell");
  combo->show_value("Cell", 1);
  owner->contexts.clear();
  EXPECT_TRUE(combo->select_value(4));
  EXPECT_THAT(owner->contexts, IsEmpty());
  EXPECT_EQ(combo->entry_text(), "Cellar");
  EXPECT_EQ(owner->chosen, 1);
  EXPECT_TRUE(combo->select_value(3));
  EXPECT_THAT(owner->contexts, ElementsAre(3, 0, 0, 0, 2));
  EXPECT_EQ(combo->current_value(), 3);
  EXPECT_EQ(combo->entry_text(), "Bench");
  EXPECT_EQ(owner->chosen, 2);
  owner->contexts.clear();
  EXPECT_FALSE(combo->select_value(9));
  EXPECT_THAT(owner->contexts, ElementsAre(3, 0, 0, 0, 2));
  EXPECT_EQ(combo->current_value(), 3);
  EXPECT_EQ(combo->entry_text(), "Bench");
  EXPECT_EQ(owner->chosen, 2);
}

TEST_F(SearchComboGui, ClearValueSearchesForTheEmptyTextOnlyWhenThereWasText) {
  combo->show_value("Bench", 3);
  combo->clear_value();
  gui::settle();
  EXPECT_EQ(combo->entry_text(), "");
  EXPECT_THAT(owner->contexts, ElementsAre(1, 0, 0, 0, 2));
  EXPECT_EQ(combo->current_value(), 0);

  owner->contexts.clear();
  combo->clear_value();
  gui::settle();
  EXPECT_THAT(owner->contexts, IsEmpty());
  // and the next search lists everything
  combo->run_search();
  EXPECT_THAT(owner->contexts, ElementsAre(3, 0, 0, 0, 2));
}

TEST_F(SearchComboGui, WithoutAnOwnerASearchOnlyEmptiesTheList) {
  Gtk::SearchCombo3 plain;
  plain.append_list_row("left over");
  EXPECT_EQ(plain.list_size(), 1u);
  plain.run_search();
  EXPECT_EQ(plain.list_size(), 0u);
  // the arrow and Enter find nothing to choose
  int chosen = 0;
  plain.value_chosen().connect([&] { ++chosen; });
  user::arrow_of(plain).clicked();
  user::entry_of(plain).activate();
  EXPECT_EQ(chosen, 0);
  plain.set_entry_options(true, false);
}

TEST(SearchComboTextGui, TextValuesAreChosenAndForgottenAlike) {
  GUI_REQUIRE_DISPLAY();
  gui::complaints().clear();
  {
    SearchComboContent3<std::string> combo;
    TableOwner<std::string> owner(combo);
    owner.rows = {{"Q87", "kestro"}, {"V12", "varnholtek"}};
    combo.show_value("old", "before");
    user::arrow_of(combo).clicked();
    EXPECT_EQ(combo.current_value(), "before");
    user::entry_of(combo).set_text("V");
    EXPECT_EQ(combo.current_value(), "");
    combo.put_text("V12");
    user::entry_of(combo).activate();
    EXPECT_EQ(combo.current_value(), "varnholtek");
    EXPECT_EQ(owner.chosen, 1);
    combo.clear_value();
    EXPECT_EQ(combo.current_value(), "");
  }
  gui::settle();
  EXPECT_THAT(gui::complaints(), IsEmpty());
}
