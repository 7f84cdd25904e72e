// The cell chooser on the plant's cells, typed into and clicked as the user does: what a typed text
// lists, creating a cell and refusing a taken name, the create button's sensitivity event by event,
// and the program's set_value.

#include "app/CellCombo.h"

#include "Hooks/dialog_hook.h"
#include "datastore/infrastructure_test_db.h"

#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/cell_combo_parts.h"

namespace {

class CellChooser : public PlantDb {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    PlantDb::SetUp();
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return int(dialog_ok);
    });
    chooser = std::make_unique<CellCombo>();
    window.add(*chooser);
    window.show();
    chooser->get_combo().value_chosen().connect([this] { ++chosen; });
  }
  void TearDown() override {
    chooser.reset();
    set_dialog_answerer({});
    PlantDb::TearDown();
  }

  Gtk::Entry &entry() { return entry_of(*chooser); }
  Gtk::Button &arrow() { return arrow_of(*chooser); }
  Gtk::Button &new_button() { return new_button_of(*chooser); }
  // The user types over the entry's text; each key starts a search for the text so far.
  void type(const std::string &text) { user::replace_text(entry(), text); }
  std::vector<std::string> listed() { return choices_of(entry()); }

  Gtk::Window window;
  std::unique_ptr<CellCombo> chooser;
  std::vector<std::string> boxes;
  int chosen = 0;
};

TEST_F(CellChooser, ATypedTextListsTheCellsWhoseTrimmedLowerCaseNameItBegins) {
  const std::vector<std::string> all = {"Assembly", "bench", "Ce Line", "Cell 2", "Cellar", " Dock", "Paint shop"};
  const struct {
    const char *typed;
    std::vector<std::string> listed;
  } rows[] = {
      {"", all},
      {"CE", {"Ce Line", "Cell 2", "Cellar"}},
      {" ce", {"Ce Line", "Cell 2", "Cellar"}},  // leading blanks go with the pattern's trim
      {"ce ", {"Ce Line"}},                      // a trailing one stays before the "%"
      {"dock", {" Dock"}},
      {"c%2", {}},  // the user's "%" and "_" match only themselves
      {"b_nch", {}},
      {"ce_", {}},
      {"x", {}},
  };
  for (const auto &r : rows) {
    type("something else");
    type(r.typed);
    EXPECT_EQ(listed(), r.listed) << "typed [" << r.typed << "]";
  }
  user::click(arrow());
  EXPECT_EQ(listed(), all);
  EXPECT_EQ(chosen, 0);
  EXPECT_FALSE(chooser->has_value());
}

// The chooser holds and shows the cell as stored: a write that compares the cell it takes with the
// stored row finds it so.
TEST_F(CellChooser, ACreatedCellIsHeldAndShownAsStoredATakenNameIsRefused) {
  type("  Cell A  ");
  user::click(new_button());
  EXPECT_EQ(sql("select '[' || name || ']' from p_infr_cell where id=8"), "[Cell A]");
  EXPECT_EQ(chooser->get_value().name, "Cell A");
  EXPECT_EQ(chooser->get_value().id, 8);
  EXPECT_EQ(cell_as_shown(chooser->get_value()), StoredRow::as_loaded);
  EXPECT_EQ(chooser->get_combo().current_value(), 8);
  EXPECT_EQ(chooser->get_combo().entry_text(), "Cell A");
  EXPECT_EQ(chosen, 0);  // created, not chosen: no value_chosen
  EXPECT_TRUE(boxes.empty());

  // Typed text is no cell: the value goes with the first key.
  type("cell a");
  EXPECT_FALSE(chooser->has_value());
  user::click(new_button());
  EXPECT_EQ(boxes, std::vector<std::string>{"The cell \"cell a\" already exists\n"});
  EXPECT_EQ(count("p_infr_cell"), 8);
  EXPECT_FALSE(chooser->has_value());
  EXPECT_EQ(chooser->get_combo().entry_text(), "cell a");

  type("");
  user::click(new_button());  // nothing typed: nothing happens
  EXPECT_EQ(count("p_infr_cell"), 8);
  EXPECT_EQ(boxes.size(), 1u);

  // Blanks only would make a nameless cell once trimmed.
  for (const char *blank : {" ", "   "}) {
    type(blank);
    user::click(new_button());
    EXPECT_EQ(count("p_infr_cell"), 8) << "[" << blank << "]";
  }
  EXPECT_EQ(sql("select count(*) from p_infr_cell where trim(name)=''"), "0");
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(CellChooser, TheCreateButtonFollowsEachEvent) {
  const struct {
    const char *event;
    std::function<void()> act;
    bool sensitive;
  } rows[] = {
      {"construction", [] {}, false},
      {"a search of the whole list (arrow)", [this] { user::click(arrow()); }, false},
      {"a search of typed text", [this] { type("Pai"); }, true},
      {"again the whole list", [this] { user::click(arrow()); }, true},
      {"a cell chosen", [this] { choose_cell(*chooser, "Paint shop"); }, false},
      {"typed again", [this] { type("Paint Shop"); }, true},
      {"a creation refused", [this] { user::click(new_button()); }, true},
      {"typed a new name", [this] { type("Cell B"); }, true},
      {"a cell created", [this] { user::click(new_button()); }, false},
  };
  for (const auto &r : rows) {
    r.act();
    EXPECT_EQ(new_button().get_sensitive(), r.sensitive) << r.event;
  }
  EXPECT_EQ(chosen, 1);  // the Enter on "Paint shop"
  EXPECT_EQ(boxes.size(), 1u);
}

// The chooser shows the cell it holds: one that a typed search left out of the list is chosen from the
// whole list, one no list offers is shown as given.
TEST_F(CellChooser, SetValueChoosesAStoredIdShowsAnUnlistedOneAndClearsForNone) {
  chooser->set_value(CellRecord("whatever", 7));
  EXPECT_EQ(chosen, 1);  // the users' handlers ran, after the chooser's own
  EXPECT_EQ(chooser->get_value().name, "Paint shop");
  EXPECT_EQ(chooser->get_value().id, 7);
  EXPECT_EQ(chooser->get_combo().entry_text(), "Paint shop");

  for (const char *typed : {"Cell 2", "Cell B"}) {
    SCOPED_TRACE(typed);
    type(typed);  // the list holds what the text found
    user::press_enter(entry());
    chosen = 0;
    chooser->set_value(CellRecord("Assembly", 1));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(chooser->get_value().id, 1);
    EXPECT_EQ(chooser->get_combo().current_value(), 1);
    EXPECT_EQ(chooser->get_combo().entry_text(), "Assembly");
  }

  chosen = 0;
  chooser->set_value(CellRecord("Ghost", 42));
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(chooser->get_value().name, "Ghost");
  EXPECT_EQ(chooser->get_value().id, 42);
  EXPECT_EQ(chooser->get_combo().entry_text(), "Ghost");

  chooser->set_value(CellRecord());
  EXPECT_FALSE(chooser->has_value());
  EXPECT_EQ(chooser->get_combo().entry_text(), "");
  EXPECT_EQ(listed().size(), 7u);  // emptying the entry searched for the empty text
  EXPECT_TRUE(new_button().get_sensitive());
}

}  // namespace
