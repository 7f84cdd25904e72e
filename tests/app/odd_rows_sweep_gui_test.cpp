// Rows as other programs of the line leave them, swept over the schema itself: for every column of
// every table of the database the program creates and of the infrastructure tables (as PRAGMA
// table_info gives them, so that a column added later is swept without a line more here), a plant's
// rows holding, by turns, values of every storage class SQLite keeps: NULL, bytes that are no UTF-8,
// integers beyond 32 bits (positive and negative), a REAL, text in a number column, a blob, a text
// with a zero byte, a name of 1 MB; where the column names a row of another table, naming one that
// is gone. For every integer key, the rows moved above 2^31 with the rows that name them. One
// process per shard, the database swapped between the cases. In each usage mode every page the user
// can reach is opened, every list and search field filled and each list row chosen; every slot's
// file is written; a save of the setup page's forms as a row filled them writes nothing, and each of
// their rows and each result is deleted as the pages delete. No database error is boxed, no action is
// refused as changed elsewhere, and the toolkit complains of nothing.

#include "app/cv_easy.h"
#include "app/infrastructur_config.h"
#include "app/main_window/main_corvan.h"
#include "datastore/user_record.h"
#include "rules/slot_csv.h"

#include <gtkmm/expander.h>
#include <gtkmm/notebook.h>
#include <gtkmm/radiobutton.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/plant_window.h"
#include "app/terminal_dialog_script.h"

namespace {

// The columns that name a row of another table (`target`, by its integer key; none: by a text), as
// the program's joins take them; `only` narrows a column of settings to the rows whose value is such
// a name.
struct Reference {
  const char *table, *column, *only, *target;
};
const Reference references[] = {
    {"joint_data", "sequence_id", nullptr, "sequence"},
    {"joint_data", "settings_id", nullptr, "joint_setting"},
    {"joint_data", "assembly_object", nullptr, "assembly_object"},
    {"joint_data", "slot_id", nullptr, "p_infr_slot"},
    {"joint_data", "serno", nullptr, "devices"},
    {"sequence_joints", "sequence", nullptr, "sequence"},
    {"sequence_joints", "joint", nullptr, "joint_setting"},
    {"p_infr_wrench", "cell_id", nullptr, "p_infr_cell"},
    {"p_infr_wrench", "serno", nullptr, "devices"},
    {"p_infr_process_step", "seq_id", nullptr, "sequence"},
    {"p_infr_process_step", "inf_id", nullptr, "p_infr_wrench"},
    {"p_infr_slot", "proc_id", nullptr, "p_infr_process_step"},
    {"p_infr_slot", "serno", nullptr, "devices"},
    {"p_infr_slot", "terminal", nullptr, nullptr},
    {"global_settings", "wert", "name='cell_selection'", "p_infr_cell"},
};
// A value no table holds as an id, a serial or a terminal key.
const char *const gone = "987654";
// Windows-1252 "Folge€äß" with the row's id after it: unique columns stay unique.
const char *const code_page_bytes = "cast(X'466f6c676580e4df' as text)||rowid";
// What an integer key moves by: above 2^31, and a serial still within 32 bits.
const char *const above_2_31 = "3000000000";

// Values of every storage class, two to a case, which the rows take by turns (one a NULL is kept
// from where the column refuses it). Each depends on the row, so that unique columns stay unique.
struct OddValues {
  const char *name, *first, *second;
};
const OddValues odd_values[] = {
    {"NULL, not UTF-8", "NULL", code_page_bytes},
    {"integers beyond 32 bits", "9223372036854775807-rowid", "-9223372036854775807+rowid"},
    {"REAL, text in a number", "123.75+rowid", "'12abc'||rowid"},
    {"blob, zero byte", "cast('12'||rowid as blob)", "cast(X'53746570007461696c' as text)||rowid"},
    // 'Name' 262,144 times. Under AddressSanitizer a case laying out 1 MB in every window of five
    // modes ran past a test's bound: there 128 kB, still twice what an entry holds.
#ifdef __SANITIZE_ADDRESS__
    {"128 kB, -5", "replace(hex(zeroblob(32768)),'00','Name')||rowid", "-4-rowid"},
#else
    {"1 MB, -5", "replace(hex(zeroblob(262144)),'00','Name')||rowid", "-4-rowid"},
#endif
};

struct OddCase {
  std::string name, statement;
};

std::vector<std::string> texts(const std::string &statement) {
  std::vector<std::string> found;
  Query q(statement);
  Query_Row row;
  while ((q >> row).good()) {
    std::string text;
    row >> text;
    found.push_back(text);
  }
  return found;
}

// The statements that move the rows `rows` of `table` (all but its last) by `above_2_31` in its integer
// key `key`, and every row that names them along.
std::string moved_keys(const std::string &table, const std::string &key, const std::string &rows) {
  std::string moved;
  for (const Reference &r : references)
    if (r.target && table == r.target)
      moved += std::string("update ") + r.table + " set " + r.column + "=" + r.column + "+" + above_2_31 + " where " +
               r.column + " in (select " + key + " from " + table + rows + ")" +
               (r.only ? std::string(" and ") + r.only : "") + ";";
  return moved + "update " + table + " set " + key + "=" + key + "+" + above_2_31 + rows + ";";
}

// Every case from the schema of the open database. The odd values go into the rows of the table but
// its last, so that they show among a row as the program writes it: two of a value list by turns, or
// the name of a row that is gone; an integer key moves above 2^31 with what names it.
std::vector<OddCase> odd_cases() {
  std::vector<OddCase> cases;
  for (const std::string &table : texts("select name from sqlite_master where type='table' order by name")) {
    const std::string rows = " where rowid<(select max(rowid) from " + table + ")";
    const std::string first_of_pair = "(select count(*) from " + table + " earlier where earlier.rowid<" + table +
                                      ".rowid)%2=0";
    Query columns("select name,\"notnull\",pk,lower(type) from pragma_table_info(?)");
    columns << table;
    Query_Row row;
    while ((columns >> row).good()) {
      std::string column, type;
      int not_null = 0, key = 0;
      row >> column >> not_null >> key >> type;
      const std::string name = table + "." + column;
      // SQLite holds an integer primary key as the row id: an integer, never NULL nor text.
      if (key) {
        if (type == "integer") cases.push_back({name + " above 2^31", moved_keys(table, column, rows)});
        continue;
      }
      const std::string set = "update " + table + " set " + column + "=";
      for (const OddValues &v : odd_values) {
        const std::string first = not_null && v.first == std::string("NULL") ? v.second : v.first;
        cases.push_back({name + " " + v.name,
                         set + "case when " + first_of_pair + " then " + first + " else " + v.second + " end" + rows});
      }
      for (const Reference &r : references)
        if (table == r.table && column == r.column)
          cases.push_back({name + " gone", set + "'" + gone + "'" + rows + (r.only ? std::string(" and ") + r.only : "")});
    }
  }
  return cases;
}

// The plant of the window tests with three rows at least in every table (two odd ones beside one as
// the program writes it): a second terminal, assembly objects, users, a third fastener, sequence,
// device, wrench, step and slot with its result.
const char *const more_rows =
    "insert into global_settings (userid,program,name,wert) values (0,'00:0c:29:3e:5a:c2','terminal_name','Line 4'),"
    "  (0,'00:0c:29:3e:5a:c2','cell_selection','1');"
    "insert into assembly_object (id,ident) values (1,'car 1'),(2,'car 2'),(3,'car 3');"
    "update joint_data set assembly_object=id where id<=3;"
    "insert into users (uid,name,level,system) values (1,'anna',1,'anna'),(2,'ben',1,'ben'),(3,'cem',2,'cem');"
    "insert into joint_setting (id,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,extension,"
    "  name,joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted)"
    "  values (3,0,4,1,30,90,5,5,80,0,'M10',10,1,10,10,'false');"
    "insert into sequence (id,name,deleted) values (3,'Hood','false');"
    "insert into sequence_joints (sequence,_order,joint) values (3,0,3),(3,1,1);"
    "insert into devices (serno,date,type) values (204514,'2026-01-06','Q87-100');"
    "insert into p_infr_wrench (id,wrench,serno,cell_id) values (3,'Q87-100',204514,2);"
    "insert into p_infr_process_step (id,step,seq_id,inf_id) values (3,'Close hood',3,3);"
    "insert into p_infr_slot (id,proc_id,serno,op_ident,terminal,state,serialnumber,ordernumber,started,finished)"
    "  values (3,3,204514,'cem','00:0c:29:3e:5a:c2',3,'SN-3','ORD-3','2026-01-06 07:00:00','2026-01-06 07:05:00');"
    "insert into joint_data (id,serno,time,max_torque,max_angle,sequence_id,settings_id,deleted,slot_id)"
    "  values (5,204514,1767679200,3010,905,3,3,'false',3),(6,204514,1767679260,2010,0,3,1,'false',3);";

template <class W>
void find_all(Gtk::Widget &widget, std::vector<W *> &found) {
  if (auto *w = dynamic_cast<W *>(&widget)) found.push_back(w);
  if (auto *container = dynamic_cast<Gtk::Container *>(&widget))
    for (Gtk::Widget *child : container->get_children()) find_all(*child, found);
}

// The lines of `before` that `after` lacks ("-") and the lines it has new ("+"), each cut to a length
// a failure can show (a name of 1 MB).
std::string changed_lines(const std::string &before, const std::string &after) {
  auto lines = [](const std::string &text) {
    std::multiset<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) found.insert(line);
    return found;
  };
  const std::multiset<std::string> was = lines(before), now = lines(after);
  std::string changed;
  for (const std::string &line : was)
    if (!now.count(line)) changed += "-" + line.substr(0, 300) + "\n";
  for (const std::string &line : now)
    if (!was.count(line)) changed += "+" + line.substr(0, 300) + "\n";
  return changed;
}

bool usable(Gtk::Widget &widget) { return widget.is_drawable() && widget.is_sensitive(); }

// The cases go to shards by their number, each shard a test of its own that CTest may run beside
// the others, and each well within a test program's bound under the sanitizers too.
constexpr int shards = 48;

class OddRows : public PlantWindow, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PlantWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    execute_statement(more_rows);
    // Questions answered yes: a save or a delete goes through. Kept are the database's errors and the
    // refusals of an action as changed elsewhere (nothing else touches the database).
    set_dialog_answerer([this](const DialogRequest &r) {
      if (r.text.rfind("DB-Error", 0) == 0 || r.text.find("elsewhere meanwhile") != std::string::npos)
        boxes.push_back(r.text);
      return r.kind == DialogRequest::question ? int(dialog_yes) : int(dialog_ok);
    });
    dbclose();
    plant_file = work.dir + "/plant.db";
    std::filesystem::copy_file(work.database_file, plant_file);
    case_file = work.dir + "/case.db";
    // A section opens at once, without the toolkit's little animation: hundreds of windows are used.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  }
  void TearDown() override {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", TRUE, nullptr);
    PlantWindow::TearDown();
  }

  // The plant's database with `statement` run on it, open as the program's.
  void swap_database(const std::string &statement) {
    if (db_connection) dbclose();
    std::filesystem::copy_file(plant_file, case_file, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(open_main_database(case_file), "");
    if (!statement.empty()) execute_statement(statement);
    current_user_id = -1;
  }

  // Opens `page` and the pages inside it the user reaches: its sections, its notebooks' tabs. The
  // first time in a case (a page is the same code in every mode that shows it) its search fields are
  // filled and each row of its lists chosen.
  void use_page(Gtk::Widget &page) {
    std::vector<Gtk::Notebook *> notebooks;
    find_all(page, notebooks);
    std::vector<Gtk::Widget *> inner{&page};
    for (Gtk::Notebook *notebook : notebooks)
      if (usable(*notebook) && notebook->get_show_tabs())
        for (int p = 0; p < notebook->get_n_pages(); ++p) inner.push_back(notebook->get_nth_page(p));
    for (Gtk::Widget *shown : inner) {
      if (shown != &page) {
        if (!shown->get_visible() || !shown->is_sensitive()) continue;
        user::open_page_of(*shown);
      }
      if (!used_places.insert(place_of(*shown)).second) continue;
      std::vector<Gtk::Expander *> sections;
      find_all(*shown, sections);
      for (Gtk::Expander *section : sections)
        if (usable(*section) && !section->get_expanded()) user::click(*section);
      std::vector<Gtk::SearchCombo3 *> fields;
      find_all(*shown, fields);
      for (Gtk::SearchCombo3 *field : fields)
        if (usable(*field) && usable(user::arrow_of(*field))) {
          user::click(user::arrow_of(*field));
          user::press_escape(user::entry_of(*field));
        }
      std::vector<SimpleTree_Basic *> lists;
      find_all(*shown, lists);
      for (SimpleTree_Basic *list : lists) {
        if (!usable(*list)) continue;
        for (const cH_RowDataBase &row : list->getStore()->getModel().get_lines()) {
          user::choose_row(*list, row);
          ++rows_chosen;
        }
      }
    }
  }

  // Every page of the window in its mode, as the user reaches it: the navigation's radios, the main
  // notebook's tabs where the mode shows them, the easy frame and its way to the setup page.
  void use_window(TestWindow &w) {
    Gtk::RadioButton *const radios[] = {w.start_radio, w.settings_radio, w.database_radio, w.fastener_data_radio,
                                        w.messages_radio};
    for (int p = 0; p < w.main_notebook->get_n_pages(); ++p) {
      Gtk::Widget &page = *w.main_notebook->get_nth_page(p);
      if (!page.get_visible() || !w.main_notebook->is_drawable()) continue;
      if (p < int(std::size(radios)) && usable(*radios[p]))
        user::click(*radios[p]);
      else if (w.main_notebook->get_show_tabs())
        user::open_page_of(page);
      else
        continue;
      use_page(page);
    }
    if (usable(*w.easy_frame)) {
      use_page(*w.easy_frame);
      if (usable(*w.easy_frame->preferences_button)) {
        user::click(*w.easy_frame->preferences_button);
        use_page(*w.infrastructure_setup);
        user::click(*w.back_to_assembly_button);
      }
    }
  }

  // Where a widget sits in its window: the child numbers from the top.
  static std::string place_of(Gtk::Widget &widget) {
    std::string place;
    for (Gtk::Widget *w = &widget; w->get_parent(); w = w->get_parent()) {
      const std::vector<Gtk::Widget *> siblings = w->get_parent()->get_children();
      place = std::to_string(std::find(siblings.begin(), siblings.end(), w) - siblings.begin()) + "/" + place;
    }
    return place;
  }

  // Each row of the setup page's lists chosen and its form saved as it was filled.
  void save_setup_rows(TestWindow &w) {
    infrastructur_config &setup = *w.infrastructure_setup;
    const std::pair<SimpleTree *, Gtk::ToolButton *> forms[] = {{setup.terminal_list.get(), setup.save_terminal_button},
                                                               {setup.wrench_list.get(), setup.save_wrench_button},
                                                               {setup.step_list.get(), setup.save_step_button}};
    for (const auto &[list, save] : forms) {
      for (const cH_RowDataBase &row : list->getStore()->getModel().get_lines()) {
        user::choose_row(*list, row);
        if (usable(*save)) user::click(*save);
      }
    }
  }

  // The first row of `list` chosen and deleted with `del` until none is left, at most `most` times:
  // each delete fills the list again.
  static void delete_each_row(SimpleTree &list, Gtk::ToolButton &del, std::size_t most) {
    for (std::size_t n = 0; n < most; ++n) {
      const std::vector<cH_RowDataBase> rows = list.getStore()->getModel().get_lines();
      if (rows.empty()) return;
      user::choose_row(list, rows.front());
      user::click(del);
    }
    EXPECT_EQ(list.getStore()->getModel().get_lines().size(), 0u) << "a row is left undeleted";
  }

  // Each row of the setup page's lists, of the results list and of the library's lists chosen and
  // deleted, in this order: a step keeps its sequence from being deleted.
  void delete_rows(TestWindow &w) {
    infrastructur_config &setup = *w.infrastructure_setup;
    user::open_page_of(setup);
    std::vector<Gtk::Expander *> sections;
    find_all(setup, sections);
    for (Gtk::Expander *section : sections)
      if (usable(*section) && !section->get_expanded()) user::click(*section);
    const std::pair<SimpleTree *, Gtk::ToolButton *> lists[] = {
        {setup.step_list.get(), setup.delete_step_button},
        {setup.wrench_list.get(), setup.delete_wrench_button},
        {setup.terminal_list.get(), setup.delete_terminal_button}};
    for (const auto &[list, del] : lists) delete_each_row(*list, *del, 10);
    user::click(*w.fastener_data_radio);
    delete_each_row(*w.tree_results, *w.delete_results_button, 10);
    user::click(*w.database_radio);
    delete_each_row(*w.tree_sequences, *w.delete_sequence_button, 10);
    delete_each_row(*w.tree_fasteners, *w.delete_fastener_button, 10);
  }

  std::string dump() const { return sqlite3_cli(case_file, ".dump"); }

  std::string plant_file, case_file;
  std::set<std::string> used_places;
  int rows_chosen = 0;
};

// The lines of the slot file of slot `id` in the working directory after its results' title line;
// -1 when no file was written.
int slot_file_results(const std::string &id) {
  for (const auto &file : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    if (file.path().filename().string().rfind("slot_" + id + "_", 0) != 0) continue;
    std::ifstream in(file.path());
    std::string line;
    int results = -1;
    while (std::getline(in, line))
      if (results >= 0)
        ++results;
      else if (line.rfind("Dev Serial Number;", 0) == 0)
        results = 0;
    return results;
  }
  return -1;
}

TEST_P(OddRows, EveryColumnOfEveryTableHoldingAnyStorageClassOrNamingAGoneRowLeavesEveryPageUsable) {
  const std::vector<OddCase> cases = [this] {
    swap_database("");
    return odd_cases();
  }();
  ASSERT_GT(cases.size(), 60u);
  // A terminal without a name asks for one at start: the operator closes the dialog.
  const DialogScript closing({});
  const std::pair<UsageMode, const char *> modes[] = {{UsageMode::standard, "standard"},
                                                      {UsageMode::admin, "admin"},
                                                      {UsageMode::easy, "easy"},
                                                      {UsageMode::full, "full"},
                                                      {UsageMode::debug, "debug"}};
  int swept = 0;
  for (std::size_t i = GetParam(); i < cases.size(); i += shards) {
    const OddCase &c = cases[i];
    ++swept;
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(swap_database(c.statement));
    boxes.clear();
    gui::complaints().clear();
    used_places.clear();
    for (const auto &[mode, mode_name] : modes) {
      SCOPED_TRACE(mode_name);
      window = std::make_unique<TestWindow>(mode);
      window->stop_idle();
      window->show();
      gui::settle();
      use_window(*window);
      if (mode == UsageMode::full) {
        user::open_page_of(*window->infrastructure_setup);
        const std::string before = dump();
        save_setup_rows(*window);
        EXPECT_EQ(changed_lines(before, dump()), "") << "a save of a form as its row filled it wrote";
      }
      window.reset();
      gui::settle();
    }
    for (const std::string &id : texts("select id from p_infr_slot")) {
      for (const auto &file : std::filesystem::directory_iterator(work.dir))
        if (file.path().extension() == ".csv") std::filesystem::remove(file.path());
      export_slot_csv(std::stoll(id));
      EXPECT_EQ(slot_file_results(id),
                std::stoi(texts("select count(*) from joint_data jd join p_infr_slot s on (s.id=jd.slot_id and "
                                "s.serno=jd.serno) where s.id=" + id).front()))
          << "slot " << id;
    }
    {
      SCOPED_TRACE("deleting");
      window = std::make_unique<TestWindow>(UsageMode::full);
      window->stop_idle();
      window->show();
      gui::settle();
      delete_rows(*window);
      window.reset();
      gui::settle();
    }
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(gui::complaints(), std::vector<std::string>{});
  }
  EXPECT_GT(rows_chosen, swept * 20);
}

INSTANTIATE_TEST_SUITE_P(Shard, OddRows, testing::Range(0, shards));

}  // namespace
