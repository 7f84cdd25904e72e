// The Database page's sequence editor on the real window under Xvfb: the sequence lists, the name
// entry, saving, copying and deleting sequences, editing their steps, the wrench list's tooltip,
// with the database checked by the sqlite3 tool.

#include "app/main_window/main_corvan.h"
#include "app/JointSettingsRow.h"
#include "datastore/joint_setting_store.h"

#include "FetchIStream_common.h"
#include "Hooks/dialog_hook.h"
#include "app/SequenceRows.h"
#include "datastore/db_schema.h"
#include "datastore/infrastructure_test_db.h"
#include "datastore/second_copy_rows.h"
#include "datastore/joint_setting_store.h"
#include "window_work_dir.h"

#include <gtest/gtest.h>
#include <gtkmm/toolbar.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

using user::click;

class SequenceEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    work.enter();
    if (HasFatalFailure()) return;
    work.create_schema();
    set_dialog_answerer([this](const DialogRequest &r) {
      boxes.push_back(r.text);
      return r.kind == DialogRequest::question ? dialog_yes : dialog_ok;
    });
  }
  void TearDown() override {
    window.reset();
    set_dialog_answerer({});
    work.leave();
  }

  TestWindow &build() {
    testing::internal::CaptureStdout();
    window = std::make_unique<TestWindow>(UsageMode::standard);
    window->talk = true;
    window->stop_idle();
    testing::internal::GetCapturedStdout();
    window->show();
    gui::settle();
    click(window->database_radio);
    boxes.clear();
    return *window;
  }
  std::string sql(const std::string &statement) { return work.sql(statement); }
  // "_order:joint" of each step of a sequence.
  std::string steps_of(int id) {
    return sql("select group_concat(_order||':'||joint,' ') from (select * from sequence_joints where sequence=" +
               std::to_string(id) + " order by _order)");
  }
  // A name of `n` letters.
  static std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('a' + i % 26);
    return s;
  }
  // Sequence `id` named `name` with `steps` steps of fastener 1.
  void add_sequence(int id, const std::string &name, int steps) {
    std::string text = "insert into sequence (id,name,deleted) values (" + std::to_string(id) + ",'" + name + "','false');";
    for (int i = 0; i < steps; ++i)
      text += "insert into sequence_joints values (" + std::to_string(id) + "," + std::to_string(i) + ",1);";
    sql(text);
  }
  void add_fasteners(std::initializer_list<int> ids) {
    for (int id : ids)
      sql("insert into joint_setting (id,name,method,unit,torque,deleted) values (" + std::to_string(id) + ",'F" +
          std::to_string(id) + "',0,0,5,'false')");
  }

  // The user chooses the sequence list's row of sequence `id`.
  void open_sequence(int id) {
    for (const cH_RowDataBase &row : window->tree_sequences->getStore()->getModel().get_lines())
      if (static_cast<const SequenceListRow &>(*row).id() == id) user::choose_row(*window->tree_sequences, row);
    ASSERT_EQ(window->current_sequence_id, id);
  }
  SimpleTreeModel &steps() { return window->tree_sequence_steps->getStore()->getModel(); }
  // Fastener ids and numbers of the step list, "id/number" in list order.
  std::string step_rows() {
    std::string out;
    for (const cH_RowDataBase &row : steps().get_lines()) {
      const auto &s = static_cast<const SequenceRow &>(*row);
      out += (out.empty() ? "" : " ") + std::to_string(s.fastener_id()) + "/" + std::to_string(s.step_number);
    }
    return out;
  }
  std::vector<int> listed_ids(SimpleTree &tree) {
    std::vector<int> ids;
    for (const cH_RowDataBase &row : tree.getStore()->getModel().get_lines())
      ids.push_back(row->column_value(0, nullptr)->int_value());
    return ids;
  }
  // The fastener list offers these rows, all chosen in this order.
  void choose_fasteners(const std::vector<int> &ids) {
    std::vector<cH_RowDataBase> rows;
    // Rows of the fastener list as it shows them, one per id given (the same one twice: two rows).
    for (int id : ids) rows.push_back(new JointSettingsRow(load_joint_setting(id)));
    window->tree_fasteners->getStore()->getModel().replace_lines(rows);
    window->tree_fasteners->get_selection()->unselect_all();
    for (const cH_RowDataBase &row : rows) user::choose_row(*window->tree_fasteners, row, true);
  }
  std::string name() { return window->sequence_name_entry->get_text(); }
  std::string stored_name(int id) { return sql("select hex(name) from sequence where id=" + std::to_string(id)); }
  static std::string hex(const std::string &text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) out += std::string{digits[c >> 4], digits[c & 15]};
    return out;
  }

  WindowWorkDir work;
  std::vector<std::string> boxes;
  std::unique_ptr<TestWindow> window;
};

TEST_F(SequenceEditor, ListsShowEverySequenceAndEveryNamedFastenerWithFullIds) {
  add_fasteners({7, 263});
  sql("insert into sequence (id,name,deleted) values (5,'five','false'), (261,'two six one','false'), "
      "(10001,'big','false'), (9,'','false');"
      "insert into sequence_joints values (5,0,7), (261,0,263), (261,1,7), (10001,0,263)");
  TestWindow &w = build();
  EXPECT_EQ(listed_ids(*w.tree_sequences), (std::vector<int>{5, 261, 10001}));
  EXPECT_EQ(listed_ids(*w.tree_database_sequences), (std::vector<int>{5, 261, 10001, 10007, 10263}));
  for (const cH_RowDataBase &row : w.tree_database_sequences->getStore()->getModel().get_lines()) {
    const auto &listed = static_cast<const SequenceListRow &>(*row);
    EXPECT_EQ(listed.is_fastener(), listed.id() == 7 || listed.id() == 263) << listed.id();
  }
  EXPECT_EQ(w.tree_sequences->get_selection()->count_selected_rows(), 0);
  open_sequence(261);
  EXPECT_EQ(step_rows(), "263/1 7/2");
  EXPECT_EQ(name(), "two six one");
  open_sequence(10001);
  EXPECT_EQ(step_rows(), "263/1");
  EXPECT_TRUE(w.copy_sequence_button->get_sensitive());
  EXPECT_TRUE(w.delete_sequence_button->get_sensitive());
  EXPECT_FALSE(w.save_steps_button->get_sensitive());
}

TEST_F(SequenceEditor, NameEntryDropsForeignCharactersAndKeepsTheSizeLimit) {
  add_fasteners({1});
  add_sequence(1, "Full", 50);
  TestWindow &w = build();
  testing::internal::CaptureStdout();  // the filter traces what it drops
  click(w.new_sequence_button);
  EXPECT_TRUE(w.sequence_name_entry->is_sensitive());
  user::type(*w.sequence_name_entry, "M8-Flange \xc3\xa4");
  EXPECT_EQ(name(), "M8Flange ");
  user::replace_text(*w.sequence_name_entry, letters(58));
  user::type(*w.sequence_name_entry, "z");
  EXPECT_EQ(name(), letters(58)) << "the 59th character is cut";

  // A paste puts the whole text in at once.
  open_sequence(1);
  EXPECT_EQ(name(), "Full");
  ASSERT_TRUE(user::reachable(*w.sequence_name_entry, "paste into"));
  w.sequence_name_entry->select_region(0, -1);
  w.sequence_name_entry->delete_selection();
  int position = 0;
  w.sequence_name_entry->insert_text("A pasted long name", 18, position);
  EXPECT_EQ(name(), "A pasted");
  w.sequence_name_entry->select_region(0, -1);
  w.sequence_name_entry->delete_selection();
  position = 0;
  w.sequence_name_entry->insert_text("Pasted again", 12, position);
  EXPECT_EQ(name(), "Pasted a");
  testing::internal::GetCapturedStdout();
}

TEST_F(SequenceEditor, EnterSavesANamedSequenceAndRewritesTheSteps) {
  add_fasteners({1, 2, 3});
  sql("insert into sequence (id,name,deleted) values (4,'Old','false');"
      "insert into sequence_joints values (4,5,3), (4,7,1), (4,9,2)");
  TestWindow &w = build();
  const std::string before = sql("select * from sequence");

  // A new sequence without a name stores nothing.
  click(w.new_sequence_button);
  user::press_enter(*w.sequence_name_entry);
  EXPECT_EQ(sql("select * from sequence"), before);
  EXPECT_EQ(w.current_sequence_id, -1);
  EXPECT_FALSE(w.sequence_name_entry->get_sensitive());

  click(w.new_sequence_button);
  user::type(*w.sequence_name_entry, "Fresh");
  user::press_enter(*w.sequence_name_entry);
  const std::string fresh = sql("select id from sequence where name='Fresh'");
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(w.current_sequence_id, std::stoi(fresh)) << "listed, so opened again";
  EXPECT_EQ(listed_ids(*w.tree_sequences), (std::vector<int>{4, std::stoi(fresh)}));

  open_sequence(4);
  EXPECT_EQ(step_rows(), "3/1 1/2 2/3");
  user::replace_text(*w.sequence_name_entry, "Renamed");
  user::press_enter(*w.sequence_name_entry);
  EXPECT_EQ(sql("select name from sequence where id=4"), "Renamed");
  EXPECT_EQ(steps_of(4), "0:3 1:1 2:2");
  EXPECT_EQ(w.current_sequence_id, 4);

  // A save that fails half way leaves the stored steps.
  sql("create trigger refuse before insert on sequence_joints when new._order=1 begin select raise(abort,'refused'); end");
  testing::internal::CaptureStderr();
  user::replace_text(*w.sequence_name_entry, "Broken");
  user::press_enter(*w.sequence_name_entry);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("refused"), std::string::npos) << boxes[0];
  EXPECT_EQ(sql("select name from sequence where id=4"), "Renamed");
  EXPECT_EQ(steps_of(4), "0:3 1:1 2:2");
}

// Sequence names typed with blanks before, after and inside, a tab (pasted: no key types one), or as a
// stored one's but for its case: stored as the entry shows them, and the next actions on the row (it
// chosen and saved again, deleted) find it as stored, with no box of a change made elsewhere.
TEST_F(SequenceEditor, ATypedNameIsStoredAsShownAndTheNextActionsFindItSo) {
  add_fasteners({1});
  add_sequence(4, "Base", 1);
  TestWindow &w = build();
  for (const char *typed : {" Wheel hub", "Wheel hub ", "Wheel  hub", "\tWheel hub", "base"}) {
    SCOPED_TRACE(std::string("[") + typed + "]");
    boxes.clear();
    click(w.new_sequence_button);
    Gtk::Entry &entry = *w.sequence_name_entry;
    std::string(typed).find('\t') == std::string::npos ? user::type(entry, typed) : user::paste(entry, typed);
    const std::string shown = name();
    user::press_enter(entry);
    const int id = std::stoi(sql("select max(id) from sequence"));
    ASSERT_EQ(id, 5);
    EXPECT_EQ(stored_name(id), hex(shown));
    EXPECT_EQ(boxes, std::vector<std::string>{});
    ASSERT_EQ(w.current_sequence_id, id);
    choose_fasteners({1});
    click(w.add_step_button);
    click(w.save_steps_button);
    open_sequence(id);
    user::press_enter(entry);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(stored_name(id), hex(shown));
    EXPECT_EQ(steps_of(id), "0:1");
    open_sequence(id);
    click(w.delete_sequence_button);
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you really want to delete the sequence ?"});
    EXPECT_EQ(sql("select count(*) from sequence where id=5"), "0");
  }
}

TEST_F(SequenceEditor, DeleteMarksASequenceWithResultsAndRemovesOneWithout) {
  add_fasteners({1});
  add_sequence(1, "Used", 2);
  add_sequence(2, "Unused", 2);
  sql("insert into joint_data (sequence_id,deleted) values (1,'false'), (1,'false')");
  TestWindow &w = build();
  // The handler's own guard: its button is insensitive while nothing is open.
  EXPECT_FALSE(w.delete_sequence_button->is_sensitive());
  w.on_delete_sequence_clicked();
  EXPECT_EQ(boxes, std::vector<std::string>{"No sequence selected"});
  for (int id : {1, 2}) {
    boxes.clear();
    open_sequence(id);
    click(w.delete_sequence_button);
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you really want to delete the sequence ?"});
    EXPECT_EQ(w.current_sequence_id, -1);
  }
  EXPECT_EQ(sql("select id, deleted from sequence"), "1|true");
  EXPECT_EQ(sql("select count(*) from sequence_joints"), "0");
  EXPECT_TRUE(listed_ids(*w.tree_sequences).empty());
}

TEST_F(SequenceEditor, ASequenceThatProcessStepsRunIsKeptAndTheBoxNamesThem) {
  add_fasteners({1});
  add_sequence(1, "Wheels", 1);
  add_sequence(2, "Doors", 2);
  execute_statement(infrastructure_script());
  sql("insert into p_infr_process_step (id,step,seq_id,inf_id) values (1,'Mount wheels',1,1),"
      "(2,'Fit doors',2,1),(3,'check doors',2,1)");
  TestWindow &w = build();
  const std::string before = sql(".dump");
  open_sequence(2);
  click(w.delete_sequence_button);
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "Do you really want to delete the sequence ?",
                       "The sequence cannot be deleted: these process steps use it:\ncheck doors\nFit doors"}));
  EXPECT_EQ(sql(".dump"), before);
  EXPECT_EQ(w.current_sequence_id, 2) << "the editor keeps it open";
  EXPECT_EQ(listed_ids(*w.tree_sequences), (std::vector<int>{1, 2}));

  // Once no step runs it any more, it goes.
  sql("update p_infr_process_step set seq_id=1 where seq_id=2");
  boxes.clear();
  click(w.delete_sequence_button);
  EXPECT_EQ(boxes, std::vector<std::string>{"Do you really want to delete the sequence ?"});
  EXPECT_EQ(sql("select id from sequence"), "1");
  EXPECT_EQ(steps_of(2), "");
}

TEST_F(SequenceEditor, CopyOpensTheCopyUnderTheShortenedName) {
  add_fasteners({1});
  add_sequence(1, "NineChars", 3);
  TestWindow &w = build();
  open_sequence(1);
  click(w.copy_sequence_button);
  const int copy = w.current_sequence_id;
  EXPECT_GT(copy, 1);
  EXPECT_EQ(name(), "NineChars (COPY)");
  EXPECT_EQ(sql("select name from sequence where id=" + std::to_string(copy)), "NineChars (COPY)");
  EXPECT_EQ(steps_of(copy), "0:1 1:1 2:1");
  EXPECT_EQ(w.tree_sequences->get_selection()->count_selected_rows(), 1);
  click(w.copy_sequence_button);
  EXPECT_EQ(name(), "NineChars (COPY) (COPY)");
  EXPECT_EQ(sql("select name from sequence where id=" + std::to_string(w.current_sequence_id)),
            "NineChars (COPY) (COPY)");
}

TEST_F(SequenceEditor, AddAppendsTheChosenFastenersWithinTheLimit) {
  add_fasteners({1, 2, 300});
  add_sequence(1, "EightChr", 0);
  add_sequence(2, letters(50), 8);
  add_sequence(3, letters(49), 8);
  TestWindow &w = build();

  open_sequence(1);
  EXPECT_FALSE(w.add_step_button->get_sensitive());
  // The list shows the fasteners by id; the same one twice gives two steps.
  choose_fasteners({2, 300, 2});
  EXPECT_TRUE(w.add_step_button->get_sensitive());
  click(w.add_step_button);
  EXPECT_EQ(step_rows(), "2/1 2/2 300/3");
  EXPECT_TRUE(w.save_steps_button->get_sensitive());
  click(w.save_steps_button);
  EXPECT_EQ(steps_of(1), "0:2 1:2 2:300");
  EXPECT_TRUE(boxes.empty());

  open_sequence(2);
  choose_fasteners({1});
  click(w.add_step_button);
  EXPECT_EQ(boxes, std::vector<std::string>{"The sequence can contain only 8 steps\n"});
  EXPECT_EQ(steps().get_lines().size(), 8u);

  boxes.clear();
  open_sequence(3);
  choose_fasteners({300, 2, 1});
  click(w.add_step_button);
  EXPECT_EQ(boxes, std::vector<std::string>{"The sequence can contain only 9 steps\n"});
  EXPECT_EQ(step_rows(), "1/1 1/2 1/3 1/4 1/5 1/6 1/7 1/8 1/9");

  // A ranked step list takes the new step too.
  open_sequence(1);
  w.tree_sequence_steps->getStore()->set_ranking_column(1, true);
  choose_fasteners({1});
  click(w.add_step_button);
  EXPECT_EQ(step_rows(), "2/1 2/2 300/3 1/4");
  EXPECT_EQ(w.tree_sequence_steps->getStore()->children().size(), 4u);
}

TEST_F(SequenceEditor, StepsMoveAndGoAndAGroupRowMovesNothing) {
  add_fasteners({1, 2, 3, 4, 5});
  sql("insert into sequence (id,name,deleted) values (1,'Five','false');"
      "insert into sequence_joints values (1,0,1), (1,1,2), (1,2,3), (1,3,4), (1,4,5)");
  TestWindow &w = build();
  open_sequence(1);
  const auto choose_step = [&](int number) {
    for (const cH_RowDataBase &row : steps().get_lines())
      if (static_cast<const SequenceRow &>(*row).step_number == number) user::choose_row(*w.tree_sequence_steps, row);
  };
  choose_step(3);
  click(w.step_up_button);
  EXPECT_EQ(step_rows(), "1/1 3/2 2/3 4/4 5/5");
  EXPECT_EQ(static_cast<const SequenceRow &>(*w.tree_sequence_steps->selected_row()).step_number, 2);
  EXPECT_TRUE(w.save_steps_button->get_sensitive());

  click(w.save_steps_button);  // saved, opened again: nothing changed yet
  EXPECT_FALSE(w.save_steps_button->get_sensitive());
  choose_step(1);
  click(w.step_up_button);
  w.tree_sequence_steps->get_selection()->unselect_all();
  choose_step(5);
  click(w.step_down_button);
  EXPECT_EQ(step_rows(), "1/1 3/2 2/3 4/4 5/5");
  EXPECT_FALSE(w.save_steps_button->get_sensitive());

  w.tree_sequence_steps->get_selection()->unselect_all();
  choose_step(2);
  click(w.remove_step_button);
  EXPECT_EQ(step_rows(), "1/1 2/2 4/3 5/4");

  // Grouped by the type column all steps form one group; the handlers' own guard leaves it alone.
  w.tree_sequence_steps->getStore()->apply_sequence({2, 0, 1, 3});
  w.tree_sequence_steps->get_selection()->select(Gtk::TreePath("0"));
  w.on_step_up_clicked();
  w.on_step_down_clicked();
  w.on_remove_step_clicked();
  EXPECT_EQ(step_rows(), "1/1 2/2 4/3 5/4");
}

TEST_F(SequenceEditor, WrenchSequenceTooltipNamesTheLibraryTwin) {
  add_fasteners({1});
  sql("update joint_setting set name='M8 <&>' where id=1; insert into sequence (id,name,deleted) values (1,'Twin','false');"
      "insert into sequence_joints values (1,0,1), (1,1,1)");
  TestWindow &w = build();
  JointSettingRecord fastener = load_joint_setting(1);
  SequenceRecord wrench;
  wrench.name = "Twin";
  wrench.position = 3;
  wrench.steps = {0, 0};
  const std::string tables = sql(".dump");
  cH_RowDataBase row(new SequenceInKeyRow(wrench, 0, {fastener}));
  EXPECT_EQ(row->tooltip_markup(1, nullptr), "ID: 3\nSequence Name: Twin\n\nM8 &lt;&amp;&gt;\nM8 &lt;&amp;&gt;");
  wrench.steps = {0, 1};
  cH_RowDataBase outside(new SequenceInKeyRow(wrench, 0, {fastener}));
  EXPECT_EQ(outside->tooltip_markup(1, nullptr),
            "ID: 3\nSequence Name: Twin\n\nno matching fasteners found\nin database");
  EXPECT_EQ(sql(".dump"), tables);
  (void)w;
}

TEST_F(SequenceEditor, DatabasePageWithAnOpenSequence) {
  add_fasteners({1, 2});
  sql("insert into sequence (id,name,deleted) values (1,'Wheel hub','false'), (2,'Door','false');"
      "insert into sequence_joints values (1,0,1), (1,1,2), (1,2,1), (2,0,2)");
  TestWindow &w = build();
  open_sequence(1);
  ASSERT_TRUE(gui::wait_until([&] { return w.tree_sequence_steps->get_mapped(); }));
  gui::settle();
  EXPECT_FALSE(gui::screenshot("database_sequence_open", GTK_WIDGET(w.gobj())).empty());

  // At the window's natural width every button of the page is on its toolbar or in the menu of
  // the toolbar's overflow arrow.
  const int natural = w.size_request().width;
  w.resize(1, 1);
  ASSERT_TRUE(gui::wait_until([&] { return w.get_allocation().get_width() == natural; }));
  gui::settle();
  std::string folded;
  for (Gtk::ToolButton *b : {w.new_sequence_button, w.copy_sequence_button, w.delete_sequence_button,
                             w.step_up_button, w.step_down_button, w.save_steps_button, w.remove_step_button,
                             w.add_step_button, w.copy_fastener_button, w.new_fastener_button,
                             w.edit_fastener_button, w.delete_fastener_button}) {
    if (b->get_mapped() && b->get_child_visible()) continue;
    folded += " \"" + b->get_tooltip_text() + "\"";
    EXPECT_NE(b->retrieve_proxy_menu_item(), nullptr) << b->get_tooltip_text();
  }
  std::cout << "natural width " << natural << ", folded behind the overflow arrow:" << folded << "\n";
  EXPECT_FALSE(gui::screenshot("database_sequence_open_natural_width", GTK_WIDGET(w.gobj())).empty());
}

TEST_F(SequenceEditor, TheNameStaysOpenToTypingAndEnterRenamesWhileEscapeClears) {
  add_fasteners({1, 2});
  add_sequence(4, "Line A front", 2);
  TestWindow &w = build();
  const std::string before = sql("select * from sequence");

  // Escape after typing clears the editor and stores nothing.
  open_sequence(4);
  user::type(*w.sequence_name_entry, "x");
  user::press_escape(*w.sequence_name_entry);
  EXPECT_EQ(w.current_sequence_id, -1);
  EXPECT_EQ(name(), "");
  EXPECT_FALSE(w.sequence_name_entry->is_sensitive());
  EXPECT_EQ(sql("select * from sequence"), before);

  // Choosing a fastener changes the window's state: the open sequence's name stays open to typing,
  // and Enter renames the sequence under the typed name, without a copy.
  open_sequence(4);
  EXPECT_TRUE(w.sequence_name_entry->is_sensitive());
  user::choose_row(*w.tree_fasteners, w.tree_fasteners->getStore()->getModel().get_lines().at(1));
  user::replace_text(*w.sequence_name_entry, "Line A rear");
  user::press_enter(*w.sequence_name_entry);
  EXPECT_EQ(sql("select id,name from sequence"), "4|Line A rear");
  EXPECT_EQ(steps_of(4), "0:1 1:1");
  EXPECT_EQ(w.current_sequence_id, 4) << "opened again";
  EXPECT_EQ(name(), "Line A rear");
  EXPECT_FALSE(gui::screenshot("database_sequence_renamed", GTK_WIDGET(w.gobj())).empty());

  // A new sequence's name stays open too while the user chooses a fastener before naming it.
  click(w.new_sequence_button);
  user::choose_row(*w.tree_fasteners, w.tree_fasteners->getStore()->getModel().get_lines().at(0));
  user::type(*w.sequence_name_entry, "Line B");
  user::press_enter(*w.sequence_name_entry);
  EXPECT_EQ(sql("select name from sequence order by id"), "Line A rear\nLine B");
}

// A stored name is shown as stored: only what the user types passes the filter, so a save of other
// changes keeps it byte for byte, whatever the wrench or an older program stored.
TEST_F(SequenceEditor, AStoredNameStaysByteForByteThroughASaveOfOtherChanges) {
  add_fasteners({1, 2});
  const std::string names[] = {
      "Seq-1 \xc3\xa4",                          // a hyphen and an umlaut, which no key puts in
      "Flange bolt M12 x 40 long thread 123",    // 36 characters: a wrench's longest
      "A/B: #1, x & \"y\" <z> 50%; [t]",            // punctuation
      "\xc2\xb0" "C \xe2\x82\xac \xc3\x9f",      // the wrench's own and other non-ASCII characters
      " trailing blank ",
  };
  int id = 0;
  for (const std::string &stored : names) add_sequence(++id, stored, 1);
  TestWindow &w = build();
  id = 0;
  for (const std::string &stored : names) {
    SCOPED_TRACE(stored);
    open_sequence(++id);
    EXPECT_EQ(name(), stored);
    choose_fasteners({2});
    click(w.add_step_button);
    click(w.save_steps_button);
    EXPECT_EQ(stored_name(id), hex(stored));
    EXPECT_EQ(steps_of(id), "0:1 1:2");
    EXPECT_EQ(w.current_sequence_id, id) << "opened again";
    EXPECT_EQ(name(), stored);
  }

  // Typing still passes the filter, and only what is typed.
  open_sequence(1);
  testing::internal::CaptureStdout();  // the filter traces what it drops
  user::type(*w.sequence_name_entry, "-x\xc3\xbc");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(name(), names[0] + "x");
  user::press_enter(*w.sequence_name_entry);
  EXPECT_EQ(stored_name(1), hex(names[0] + "x"));
  EXPECT_TRUE(boxes.empty());
}

// A copy's proposed name is never the original's: short of room the original's characters give way to
// the suffix.
TEST_F(SequenceEditor, ACopysNameDiffersFromTheOriginal) {
  add_fasteners({1});
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  const struct {
    std::string name;
    int steps;
    std::string copy;
  } cases[] = {
      {twenty, 2, "ABCDEFGHIJKLMNOP (COPY)"},
      {twenty, 38, "ABCDEFGHIJKLM (COPY)"},  // 38 steps leave 20 places
      {"EightChr", 50, "E (COPY)"},
      {"Seq-1 \xc3\xa4", 1, "Seq-1 \xc3\xa4 (COPY)"},
  };
  int id = 0;
  for (const auto &c : cases) add_sequence(++id, c.name, c.steps);
  TestWindow &w = build();
  id = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name + " with " + std::to_string(c.steps) + " steps");
    open_sequence(++id);
    click(w.copy_sequence_button);
    const int copy = w.current_sequence_id;
    ASSERT_GT(copy, int(std::size(cases)));
    EXPECT_EQ(name(), c.copy);
    EXPECT_EQ(stored_name(copy), hex(c.copy));
    EXPECT_NE(c.copy, c.name);
    EXPECT_EQ(sql("select count(*) from sequence_joints where sequence=" + std::to_string(copy)),
              std::to_string(c.steps));
    EXPECT_EQ(stored_name(id), hex(c.name));
  }
}

// The copy is of what the editor shows, its name and its steps; the open sequence keeps what is stored.
TEST_F(SequenceEditor, CopyTakesTheEditorsNameAndSteps) {
  add_fasteners({1, 2});
  add_sequence(1, "Base", 1);
  TestWindow &w = build();
  open_sequence(1);
  user::replace_text(*w.sequence_name_entry, "Other");
  choose_fasteners({2});
  click(w.add_step_button);
  click(w.copy_sequence_button);
  const int copy = w.current_sequence_id;
  EXPECT_EQ(sql("select name from sequence where id=" + std::to_string(copy)), "Other (COPY)");
  EXPECT_EQ(steps_of(copy), "0:1 1:2");
  EXPECT_EQ(step_rows(), "1/1 2/2");
  EXPECT_EQ(name(), "Other (COPY)");
  EXPECT_EQ(sql("select name from sequence where id=1"), "Base");
  EXPECT_EQ(steps_of(1), "0:1");
  EXPECT_EQ(listed_ids(*w.tree_sequences), (std::vector<int>{1, copy}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(gui::screenshot("database_sequence_copied", GTK_WIDGET(w.gobj())).empty());
}

// Two copies of the program on one run directory: this window has "Wheel hub" open and a step added
// when the other copy (the sqlite3 tool here) deletes it, then creates "New line" under the freed id.
TEST_F(SequenceEditor, ASequenceDeletedByAnotherCopyIsNeverSavedInto) {
  add_fasteners({1, 2});
  add_sequence(4, "Base", 0);
  add_sequence(5, "Wheel hub", 1);
  TestWindow &w = build();
  open_sequence(5);
  choose_fasteners({2});
  click(w.add_step_button);
  sql("delete from sequence_joints where sequence=5; delete from sequence where id=5");

  const std::string gone = "This sequence has been deleted meanwhile: nothing was saved.\n"
                           "Copy it to keep its steps as a new sequence.";
  click(w.save_steps_button);
  EXPECT_EQ(boxes, std::vector<std::string>{gone});
  user::replace_text(*w.sequence_name_entry, "Hub renamed");
  user::press_enter(*w.sequence_name_entry);
  EXPECT_EQ(boxes, (std::vector<std::string>{gone, gone})) << "a rename is refused alike";
  EXPECT_EQ(sql("select count(*) from sequence_joints where sequence not in "
                "(select id from sequence where deleted='false')"),
            "0");
  EXPECT_EQ(sql("select id, name from sequence"), "4|Base");
  EXPECT_EQ(w.current_sequence_id, 5);
  EXPECT_EQ(step_rows(), "1/1 2/2");
  EXPECT_EQ(name(), "Hub renamed");
  EXPECT_FALSE(gui::screenshot("database_sequence_gone_kept", GTK_WIDGET(w.gobj())).empty());

  EXPECT_EQ(sql("insert into sequence (name,deleted) values ('New line','false'); select last_insert_rowid()"), "5");
  EXPECT_EQ(steps_of(5), "");

  // The kept steps become a sequence of their own.
  ASSERT_TRUE(w.copy_sequence_button->is_sensitive());
  click(w.copy_sequence_button);
  const int copy = w.current_sequence_id;
  EXPECT_EQ(copy, 6);
  EXPECT_EQ(sql("select name from sequence where id=6"), "Hub renamed (COPY)");
  EXPECT_EQ(steps_of(copy), "0:1 1:2");
  EXPECT_EQ(steps_of(5), "");
  EXPECT_EQ(boxes.size(), 2u);
}

// Two copies of the program on one run directory: this window opened a sequence, then the other
// copy (the sqlite3 tool here) deleted a row and created a new one, which took the freed id. The save
// or delete writes nothing, a box says why, and the editor keeps what the user entered; with nothing
// done by the other copy the same goes through.
TEST_F(SequenceEditor, ASaveOrDeleteOfARowAnotherCopyReplacedWritesNothing) {
  const std::string sequence_changed = "This sequence has been changed elsewhere meanwhile: nothing was saved.\n"
                                       "Copy it to keep its steps as a new sequence.";
  const std::string step_changed = "A fastener of these steps has been changed elsewhere meanwhile: nothing was "
                                   "saved.\nRemove its step and add the fastener again from the list.";
  const std::string not_deleted = "This sequence has been changed elsewhere meanwhile: it was not deleted.";
  const std::string question = "Do you really want to delete the sequence ?";
  const struct Case {
    const char *what;
    int open;
    const char *other_copy;
    bool rename;  // else a delete
    const std::string &box;
  } cases[] = {
      {"stale sequence renamed", 2, second_copy::replaces_wheel_hub(), true, sequence_changed},
      {"a step's fastener id given again", 1, second_copy::replaces_m10(), true, step_changed},
      {"stale sequence deleted", 2, second_copy::replaces_wheel_hub(), false, not_deleted},
  };
  for (const Case &c : cases) {
    for (const bool other_acted : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (other_acted ? "" : ", the other copy doing nothing"));
      sql(second_copy::library());
      TestWindow &w = build();
      open_sequence(c.open);
      const std::string shown = step_rows();
      if (other_acted) sql(c.other_copy);
      const std::string before = sql(".dump");
      if (c.rename) {
        user::replace_text(*w.sequence_name_entry, "Renamed");
        user::press_enter(*w.sequence_name_entry);
      } else {
        click(w.delete_sequence_button);
      }
      std::vector<std::string> expected;
      if (!c.rename) expected.push_back(question);
      if (other_acted) expected.push_back(c.box);
      EXPECT_EQ(boxes, expected);
      if (!other_acted) {
        EXPECT_NE(sql(".dump"), before);
        continue;
      }
      EXPECT_EQ(sql(".dump"), before);
      EXPECT_EQ(w.current_sequence_id, c.open);
      EXPECT_EQ(step_rows(), shown);
      if (c.rename) {
        EXPECT_EQ(name(), "Renamed");
      }
      screenshot_with_box(std::string("database_") + (c.rename ? "saved" : "deleted") + "_sequence_" +
                              std::to_string(c.open) + "_changed_elsewhere",
                          w, c.box);
    }
  }
}

// No sequence is stored under an empty or blank name, new or stored: no list would show it.
TEST_F(SequenceEditor, AnEmptyOrBlankNameIsRefusedForEverySequence) {
  add_fasteners({1});
  add_sequence(4, "Kept", 1);
  TestWindow &w = build();
  const std::string before = sql("select * from sequence; select * from sequence_joints");
  for (const char *blank : {"", " ", "   "}) {
    SCOPED_TRACE(std::string("[") + blank + "]");
    click(w.new_sequence_button);
    user::type(*w.sequence_name_entry, blank);
    user::press_enter(*w.sequence_name_entry);
    EXPECT_EQ(w.current_sequence_id, -1);

    open_sequence(4);
    user::replace_text(*w.sequence_name_entry, blank);
    user::press_enter(*w.sequence_name_entry);
    EXPECT_EQ(w.current_sequence_id, 4) << "still open as the user left it";
    EXPECT_EQ(name(), blank);
    EXPECT_EQ(sql("select * from sequence; select * from sequence_joints"), before);
    EXPECT_EQ(listed_ids(*w.tree_sequences), std::vector<int>{4});
    user::press_escape(*w.sequence_name_entry);
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
