// Rows as other programs of the line leave them, swept over the schema itself: for every column of
// every table of the database the program creates and of the infrastructure tables (as PRAGMA
// table_info gives them, so that a column added later is swept without a line more here), a plant's
// rows holding, by turns, values of every storage class SQLite keeps: NULL, bytes that are no UTF-8,
// integers beyond 32 bits (positive and negative), a REAL, text in a number column, a blob, a text
// with a zero byte, a name of 1 MB; in a number column the limits of the types a number is read into
// (2^31, 2^32, 2^53 + 1, 2^63 - 1, -2^63, +-1e300, +-Inf, NaN); where the column names a row of
// another table, naming one that is gone. For every integer key, the rows moved above 2^31 and to
// 2^63 - 1 with the rows that name them. One process per shard, the database swapped between the
// cases. In each usage mode every page the user can reach is opened, every list and search field
// filled and each list row chosen; every slot's file is written; a save of the setup page's forms as
// a row filled them writes nothing, and each of their rows and each result is deleted as the pages
// delete. No database error is boxed, no action is refused as changed elsewhere, and the toolkit
// complains of nothing. Each number the lists, their export and grouping and the slot files show of
// an odd row reads as itself or as the one sign, the same in every place.

#include "app/DataRow.h"
#include "app/JointSettingsRow.h"
#include "app/SequenceRows.h"
#include "app/cv_easy.h"
#include "app/infrastructur_config.h"
#include "app/main_window/main_corvan.h"
#include "datastore/user_record.h"
#include "rules/slot_csv.h"

#include <gtkmm/expander.h>
#include <gtkmm/notebook.h>
#include <gtkmm/radiobutton.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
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
// The limits of the types a number is read into, for the columns that hold numbers: where an
// integer or a double is narrowed, these turn into other ordinary values. 2^32 lies above the
// column's own value, so that a cut to 32 bits shows the row's real one. SQLite stores no NaN (a
// NaN bound is a NULL): the nearest is the text, which a reading by strtod takes for one.
const OddValues number_limits[] = {
    {"2^31, 2^32 above its value", "2147483648", "4294967296+ifnull(%,0)"},
    {"2^53 + 1, -2^63", "9007199254740993", "-9223372036854775807-1"},
    {"1e300, -Inf", "1e300", "-9e999"},
    {"-1e300, +Inf", "-1e300", "9e999"},
    {"NaN, 2^63 - 1", "'NaN'", "9223372036854775807"},
};

// A case: the statement that makes it, the column it changes (a number column's values are judged
// as every place shows them) and its work, as the shards share it out: whole, or in each usage mode
// (modes, below) where the case is shared out by mode.
struct OddCase {
  std::string name, statement, table, column;
  double work = 0;
  std::vector<double> mode_work = {};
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

// The statements that move the rows `rows` of `table` (all but its last) by `by` in its integer key
// `key`, and every row that names them along.
std::string moved_keys(const std::string &table, const std::string &key, const std::string &rows,
                       const std::string &by) {
  std::string moved;
  for (const Reference &r : references)
    if (r.target && table == r.target)
      moved += std::string("update ") + r.table + " set " + r.column + "=" + r.column + "+" + by + " where " +
               r.column + " in (select " + key + " from " + table + rows + ")" +
               (r.only ? std::string(" and ") + r.only : "") + ";";
  return moved + "update " + table + " set " + key + "=" + key + "+" + by + rows + ";";
}

// SQLite's affinity of a declared column type: whether the column keeps a number as a number.
bool number_column(const std::string &type) {
  auto has = [&type](const char *part) { return type.find(part) != std::string::npos; };
  if (has("int")) return true;
  if (has("char") || has("clob") || has("text") || has("blob") || type.empty()) return false;
  return true;
}

// What a case costs, in ordinary cases (a second or so each): a name of 1 MB is laid out in every
// entry and combo that shows it (a list's cell lays out only its start), so its cost follows how
// many show the column, which the schema does not tell. Measured, whole or in each usage mode (standard, admin, easy, full, debug);
// a name column not listed costs little more than an ordinary case.
struct NameWork {
  const char *column;
  std::vector<double> work;
};
const NameWork shown_names[] = {
    {"joint_setting.name", {2.6, 0.7, 0.2, 1.3, 0.9}},    {"sequence.name", {2.1, 1.0, 0.3, 0.8, 1.4}},
    {"p_infr_cell.name", {1.3, 0.2, 0.9, 1.8, 0.2}},      {"global_settings.program", {1.3, 0.8, 1.1, 0.9, 0.6}},
    {"global_settings.wert", {2.0, 0.5, 1.3, 1.5, 0.6}}, {"p_infr_process_step.step", {1.3}},
    {"p_infr_wrench.wrench", {1.8}},                      {"assembly_object.ident", {1.6}}};

// `c` with its work, for the value `v` in its column.
OddCase with_work(OddCase c, const OddValues &v) {
  c.work = 1;
  if (v.first != odd_values[std::size(odd_values) - 1].first) return c;
  c.work = 1.3;
  for (const NameWork &n : shown_names)
    if (c.table + "." + c.column == n.column) {
      c.work = std::accumulate(n.work.begin(), n.work.end(), 0.0);
      if (n.work.size() > 1) c.mode_work = n.work;
    }
  return c;
}

// Every case from the schema of the open database. The odd values go into the rows of the table but
// its last, so that they show among a row as the program writes it: two of a value list by turns, or
// the name of a row that is gone; an integer key moves above 2^31, and so that its highest is 2^63 - 1,
// with what names it.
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
        if (type != "integer") continue;
        cases.push_back({name + " above 2^31", moved_keys(table, column, rows, above_2_31), table, column, 1});
        // The highest moved key at the type's limit: one more overflows.
        const std::string highest = texts("select ifnull(max(" + column + "),0) from " + table + rows).front();
        cases.push_back({name + " at 2^63 - 1",
                         moved_keys(table, column, rows, std::to_string(INT64_MAX - std::stoll(highest))), table,
                         column, 1});
        continue;
      }
      const std::string set = "update " + table + " set " + column + "=";
      auto add = [&](const OddValues &v) {
        std::string first = not_null && v.first == std::string("NULL") ? v.second : v.first, second = v.second;
        for (std::string *value : {&first, &second})
          if (const std::size_t at = value->find('%'); at != std::string::npos)
            value->replace(at, 1, "\"" + column + "\"");
        cases.push_back(with_work({name + " " + v.name,
                                   set + "case when " + first_of_pair + " then " + first + " else " + second +
                                       " end" + rows,
                                   table, column},
                                  v));
      };
      for (const OddValues &v : odd_values) add(v);
      if (number_column(type))
        for (const OddValues &v : number_limits) add(v);
      for (const Reference &r : references)
        if (table == r.table && column == r.column)
          cases.push_back({name + " gone", set + "'" + gone + "'" + rows + (r.only ? std::string(" and ") + r.only : ""),
                           table, column, 1});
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

// The usage modes, each a window of its own in every case.
const std::pair<UsageMode, const char *> modes[] = {{UsageMode::standard, "standard"},
                                                    {UsageMode::admin, "admin"},
                                                    {UsageMode::easy, "easy"},
                                                    {UsageMode::full, "full"},
                                                    {UsageMode::debug, "debug"}};

// The cases go to shards, each shard a test of its own that CTest may run beside the others. A shard
// takes units of work: a case whole, or one mode of a case measured too heavy for one shard's share
// (a name of 1 MB laid out again in every window that shows it). A mode alone uses only what the
// modes before it left unused, as in the whole case; the standard mode's unit also writes the slot
// files and deletes.
constexpr int shards = 96;
constexpr int every_mode = -1;
struct Unit {
  std::size_t case_index;
  int mode;
  double work;
};

// The units of each shard: each unit, heaviest first, to the shard with the least work so far, so
// that every shard holds an even share however many columns and values the sweep gains.
std::vector<std::vector<Unit>> shared_out(const std::vector<OddCase> &cases) {
  std::vector<Unit> units;
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (cases[i].mode_work.size() == std::size(modes))
      for (int m = 0; m < int(std::size(modes)); ++m) units.push_back({i, m, cases[i].mode_work[m]});
    else
      units.push_back({i, every_mode, cases[i].work});
  std::stable_sort(units.begin(), units.end(), [](const Unit &a, const Unit &b) { return a.work > b.work; });
  std::vector<std::vector<Unit>> shared(shards);
  std::vector<double> load(shards, 0);
  for (const Unit &u : units) {
    const std::size_t s = std::min_element(load.begin(), load.end()) - load.begin();
    shared[s].push_back(u);
    load[s] += u.work;
  }
  for (std::vector<Unit> &s : shared)
    std::sort(s.begin(), s.end(), [](const Unit &a, const Unit &b) {
      return std::make_pair(a.case_index, a.mode) < std::make_pair(b.case_index, b.mode);
    });
  return shared;
}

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
      if (!used_places.insert(place_of(*shown)).second || collecting) continue;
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

  // The places of the pages that the modes before each mode use, as the plant's windows have them
  // (every case shows the same pages): a mode swept alone leaves them to the modes before it.
  const std::vector<std::set<std::string>> &places_before_modes() {
    if (places_before.empty()) {
      swap_database("");
      collecting = true;
      used_places.clear();
      for (const auto &[mode, mode_name] : modes) {
        places_before.push_back(used_places);
        window = std::make_unique<TestWindow>(mode);
        window->stop_idle();
        window->show();
        gui::settle();
        use_window(*window);
        window.reset();
        gui::settle();
      }
      collecting = false;
    }
    return places_before;
  }

  std::string plant_file, case_file;
  std::set<std::string> used_places;
  std::vector<std::set<std::string>> places_before;
  bool collecting = false;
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

// What the user sees of a stored number: the one sign of a value a cell cannot show (as for a text
// that is no UTF-8), the value itself, or another value (a cut to fewer bits, an overflow); absent
// where the place leaves it out (an angle method's torque: "-").
enum class Reading { absent, sign, itself, other };

// How a place writes a column's number: as it stands, in thousandths (a torque of 0.001 N·m shown in
// N·m), as a local time (judged by its year), or as a list's id that may add the fastener offset.
enum class Form { number, thousandths, time, id };

// A number column's value as SQLite holds it; text and blobs are judged by the sweep's other checks.
struct StoredNumber {
  bool integer = false;
  int64_t exact = 0;
  double value = 0;
};

// Where a stored number shows: the row (by `table`'s integer key `key`), the place and its text.
struct ShownNumber {
  std::string table, column;
  int64_t key;
  Form form;
  std::string place, text;
};

Reading reading_of(const std::string &text, const StoredNumber &n, Form form) {
  const bool digits = text.find_first_of("0123456789") != std::string::npos;
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const std::size_t word = std::min(lower.find("inf"), lower.find("nan"));
  if (!digits && word == std::string::npos) return text.find('?') == std::string::npos ? Reading::absent : Reading::sign;
  if (form == Form::time) {
    std::tm local{};
    const std::time_t t = std::time_t(n.exact);
    if (!n.integer || !localtime_r(&t, &local)) return Reading::other;
    return text.find(std::to_string(local.tm_year + 1900LL)) != std::string::npos ? Reading::itself : Reading::other;
  }
  // The first number of the text, with its sign. The lists group thousands with "." before a
  // decimal ","; the slot file writes a "." alone.
  const std::size_t first_digit = text.find_first_of("0123456789");
  std::string number;
  if (word < first_digit) {
    number = (word > 0 && text[word - 1] == '-' ? "-" : "") + lower.substr(word, 3);
  } else {
    const std::size_t at = first_digit > 0 && std::strchr("+-", text[first_digit - 1]) ? first_digit - 1 : first_digit;
    std::size_t end = first_digit;
    while (end < text.size() && std::strchr("0123456789.,", text[end])) ++end;
    if (end + 1 < text.size() && (text[end] == 'e' || text[end] == 'E') && std::strchr("+-0123456789", text[end + 1])) {
      end += 2;
      while (end < text.size() && std::isdigit((unsigned char)text[end])) ++end;
    }
    number = text.substr(at, end - at);
    if (number.find(',') != std::string::npos || std::count(number.begin(), number.end(), '.') > 1) {
      number.erase(std::remove(number.begin(), number.end(), '.'), number.end());
      std::replace(number.begin(), number.end(), ',', '.');
    }
  }
  const bool is_whole = !number.empty() && number.find_first_not_of("+-0123456789") == std::string::npos;
  errno = 0;
  const long long whole = is_whole ? std::strtoll(number.c_str(), nullptr, 10) : 0;
  if (n.integer && is_whole && errno == 0 && form != Form::thousandths) {
    int64_t offset_id = 0;
    const bool offset_fits = !__builtin_add_overflow(n.exact, int64_t(10000), &offset_id);
    return whole == n.exact || (form == Form::id && offset_fits && whole == offset_id) ? Reading::itself
                                                                                     : Reading::other;
  }
  const double shown = std::strtod(number.c_str(), nullptr);
  const double stored = (n.integer ? double(n.exact) : n.value) * (form == Form::thousandths ? 0.001 : 1.0);
  if (std::isnan(stored) || std::isnan(shown)) return Reading::other;
  if (std::isinf(stored) || std::isinf(shown)) return shown == stored ? Reading::itself : Reading::other;
  // The lists compute in float: six digits of a large number are its own.
  return std::fabs(shown - stored) <= 0.01 + 1e-6 * std::fabs(stored) ? Reading::itself : Reading::other;
}

// The fields of each line of a CSV text with ";" between them and quotes where a field needs them.
std::vector<std::vector<std::string>> csv_records(const std::string &text) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"')
        records.back().back() += c;
      else if (i + 1 < text.size() && text[i + 1] == '"')
        records.back().back() += text[++i];
      else
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      records.back().emplace_back();
    } else if (c == '\n') {
      records.emplace_back(1);
    } else if (c != '\r') {
      records.back().back() += c;
    }
  }
  if (records.back() == std::vector<std::string>(1)) records.pop_back();
  return records;
}

std::string file_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The columns a CSV's first line names.
std::map<std::string, std::size_t> csv_columns(const std::vector<std::vector<std::string>> &records) {
  std::map<std::string, std::size_t> columns;
  if (!records.empty())
    for (std::size_t i = 0; i < records.front().size(); ++i) columns[records.front()[i]] = i;
  return columns;
}

// The number columns of the results: the results list's column, its CSV title, the slot file's title.
struct ResultPlace {
  const char *table, *column;
  unsigned list_column;
  const char *export_title, *slot_title;
  Form form;
};
const ResultPlace result_places[] = {
    {"joint_data", "id", 1, "ID", nullptr, Form::number},
    {"joint_data", "serno", 3, "S/N", "Dev Serial Number", Form::number},
    {"joint_setting", "torque", 7, "TargetTorque", "Target Torque", Form::number},
    {"joint_data", "max_torque", 8, "Torque", "Torque", Form::thousandths},
    {"joint_data", "time", 16, "Time", "Time", Form::time},
};

// The key of the row of `place`'s table a result shows.
int64_t result_key(const ResultPlace &place, const JointResultRecord &r) {
  return std::string(place.table) == "joint_setting" ? r.joint_setting.id : r.id;
}

// Every number the window's lists show of the rows (read through their models, once), and the
// results list's export and grouping rows.
std::vector<ShownNumber> listed_numbers(TestWindow &w, const std::string &dir) {
  std::vector<ShownNumber> shown;
  auto text_of = [](const cH_EntryValueBase &v) { return v ? v->text() : std::string(); };
  // The results list: its cells, then grouped by week and by year as the cumulation choice groups.
  const std::pair<int, const char *> cumulations[] = {{0, "results list"}, {2, "results week"}, {5, "results year"}};
  for (const auto &[cumulation, place_name] : cumulations) {
    w.cumulation_combo->set_active(cumulation);
    gui::settle();
    for (const cH_RowDataBase &row : w.tree_results->getStore()->getModel().get_lines()) {
      const auto *result = dynamic_cast<const DataRow *>(row.get());
      if (!result) continue;
      for (const ResultPlace &p : result_places)
        if (cumulation == 0 || p.form == Form::time)
          shown.push_back({p.table, p.column, result_key(p, result->record()), p.form, place_name,
                           text_of(result->column_value(p.list_column, nullptr))});
    }
  }
  w.cumulation_combo->set_active(0);
  gui::settle();
  // Its export, every group open: a line for each result.
  w.tree_results->expand_all();
  const std::string exported = dir + "/results.csv";
  w.tree_results->write_csv(exported);
  const std::vector<std::vector<std::string>> lines = csv_records(file_text(exported));
  std::map<std::string, std::size_t> columns = csv_columns(lines);
  std::map<int64_t, const JointResultRecord *> results;
  for (const cH_RowDataBase &row : w.tree_results->getStore()->getModel().get_lines())
    if (const auto *result = dynamic_cast<const DataRow *>(row.get())) results[result->record().id] = &result->record();
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const auto id = columns.count("ID") && columns["ID"] < lines[l].size()
                        ? results.find(std::strtoll(lines[l][columns["ID"]].c_str(), nullptr, 10))
                        : results.end();
    if (id == results.end()) continue;
    for (const ResultPlace &p : result_places)
      if (columns.count(p.export_title) && columns[p.export_title] < lines[l].size())
        shown.push_back({p.table, p.column, result_key(p, *id->second), p.form, "results export",
                         lines[l][columns[p.export_title]]});
  }
  // The fastener list's ids and the torque of a torque method's target; the Home page's fasteners,
  // listed among the sequences.
  for (const cH_RowDataBase &row : w.tree_fasteners->getStore()->getModel().get_lines()) {
    const auto *fastener = dynamic_cast<const JointSettingsRow *>(row.get());
    if (!fastener) continue;
    shown.push_back({"joint_setting", "id", fastener->fastener_id, Form::number, "fastener list",
                     text_of(fastener->column_value(0, nullptr))});
    if (!(fastener->setting.block.Method_Byte & 4))
      shown.push_back({"joint_setting", "torque", fastener->fastener_id, Form::number, "fastener list target",
                       text_of(fastener->column_value(3, nullptr))});
  }
  for (SimpleTree *list : {w.tree_sequences, w.tree_database_sequences})
    for (const cH_RowDataBase &row : list->getStore()->getModel().get_lines()) {
      const auto *listed = dynamic_cast<const SequenceListRow *>(row.get());
      if (!listed) continue;
      shown.push_back({listed->is_fastener() ? "joint_setting" : "sequence", "id", listed->id(),
                       listed->is_fastener() ? Form::id : Form::number, "sequence list",
                       text_of(listed->column_value(0, nullptr))});
    }
  return shown;
}

// The numbers of the results in the slot file of slot `slot` in `dir`, in the order the file takes them.
std::vector<ShownNumber> slot_file_numbers(const std::string &dir, const std::string &slot) {
  std::vector<ShownNumber> shown;
  for (const auto &file : std::filesystem::directory_iterator(dir)) {
    const std::string name = file.path().filename().string();
    if (name.rfind("slot_" + slot + "_", 0) != 0) continue;
    std::vector<std::pair<int64_t, int64_t>> keys;
    for (const std::string &ids : texts("select jd.id||' '||ifnull(js.id,0) from joint_data jd left join joint_setting js "
                                        "on (jd.settings_id=js.id) join p_infr_slot s on (s.id=jd.slot_id and "
                                        "s.serno=jd.serno) where jd.slot_id=" + slot + " order by jd.time")) {
      std::istringstream in(ids);
      int64_t result = 0, setting = 0;
      in >> result >> setting;
      keys.emplace_back(result, setting);
    }
    const std::vector<std::vector<std::string>> records = csv_records(file_text(file.path()));
    const auto title = std::find_if(records.begin(), records.end(), [](const std::vector<std::string> &r) {
      return !r.empty() && r.front() == "Dev Serial Number";
    });
    if (title == records.end()) continue;
    for (std::size_t k = 0; k < keys.size() && title + 1 + k < records.end(); ++k) {
      const std::vector<std::string> &line = *(title + 1 + k);
      for (const ResultPlace &p : result_places) {
        if (!p.slot_title) continue;
        const auto at = std::find(title->begin(), title->end(), p.slot_title) - title->begin();
        if (std::size_t(at) < line.size())
          shown.push_back({p.table, p.column,
                           std::string(p.table) == "joint_setting" ? keys[k].second : keys[k].first, p.form,
                           "slot file " + slot, line[at]});
      }
    }
  }
  return shown;
}

// The odd rows' numbers of `column` (every row of `table` but its last), by the table's key.
std::map<int64_t, StoredNumber> stored_numbers(const std::string &table, const std::string &column) {
  std::map<int64_t, StoredNumber> stored;
  const std::string key = table == "devices" ? "serno" : table == "users" ? "uid" : "id";
  for (const std::string &line : texts("select " + key + "||' '||typeof(\"" + column + "\")||' '||quote(\"" + column +
                                       "\") from " + table + " where rowid<(select max(rowid) from " + table +
                                       ") and typeof(\"" + column + "\") in ('integer','real')")) {
    std::istringstream in(line);
    int64_t k = 0;
    std::string type, value;
    in >> k >> type >> value;
    StoredNumber &n = stored[k];
    n.integer = type == "integer";
    n.exact = n.integer ? std::stoll(value) : 0;
    n.value = std::strtod(value.c_str(), nullptr);
  }
  return stored;
}

// Each number of the case's column in the odd rows reads the same in every place that shows it: as
// itself or as the one sign, never as another value. A REAL with a fraction within the integers'
// range may be rounded where the place shows whole numbers: only the limits are judged of REALs. A
// list's id with the fastener offset is a sum that may not fit where the id does: it is only never
// another value.
void expect_shown_as_stored(const OddCase &c, const std::vector<ShownNumber> &shown) {
  if (std::none_of(shown.begin(), shown.end(),
                   [&c](const ShownNumber &s) { return s.table == c.table && s.column == c.column; }))
    return;
  for (const auto &[key, number] : stored_numbers(c.table, c.column)) {
    if (!number.integer && std::isfinite(number.value) && std::fabs(number.value) < 9.2e18 &&
        number.value != std::trunc(number.value))
      continue;
    std::set<Reading> alike;
    bool other = false;
    std::string places;
    for (const ShownNumber &s : shown) {
      if (s.table != c.table || s.column != c.column || s.key != key) continue;
      const Reading r = reading_of(s.text, number, s.form);
      if (r == Reading::absent) continue;
      other = other || r == Reading::other;
      if (s.form != Form::id) alike.insert(r);
      places += std::string("\n  ") + (r == Reading::sign ? "sign " : r == Reading::itself ? "itself " : "OTHER ") +
                s.place + ": \"" + s.text.substr(0, 60) + "\"";
    }
    std::ostringstream stored;
    if (number.integer)
      stored << number.exact;
    else
      stored << std::setprecision(17) << number.value;
    EXPECT_FALSE(other) << c.table << " " << key << " " << c.column << " = " << stored.str()
                        << " shown as another value:" << places;
    EXPECT_LE(alike.size(), 1u) << c.table << " " << key << " " << c.column << " = " << stored.str()
                                << " read differently in different places:" << places;
  }
}

TEST_P(OddRows, EveryColumnOfEveryTableHoldingAnyStorageClassOrNamingAGoneRowLeavesEveryPageUsable) {
  const std::vector<OddCase> cases = [this] {
    swap_database("");
    return odd_cases();
  }();
  ASSERT_GT(cases.size(), 60u);
  // A terminal without a name asks for one at start: the operator closes the dialog.
  const DialogScript closing({});
  const std::vector<Unit> units = shared_out(cases)[GetParam()];
  int swept = 0;
  for (const Unit &unit : units) {
    const OddCase &c = cases[unit.case_index];
    const auto unit_start = std::chrono::steady_clock::now();
    const std::set<std::string> places = unit.mode == every_mode ? std::set<std::string>{}
                                                                 : places_before_modes()[unit.mode];
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(swap_database(c.statement));
    boxes.clear();
    gui::complaints().clear();
    used_places = places;
    std::vector<ShownNumber> shown;
    for (int m = 0; m < int(std::size(modes)); ++m) {
      if (unit.mode != every_mode && unit.mode != m) continue;
      const auto &[mode, mode_name] = modes[m];
      SCOPED_TRACE(mode_name);
      window = std::make_unique<TestWindow>(mode);
      window->stop_idle();
      window->show();
      gui::settle();
      use_window(*window);
      if (mode == UsageMode::standard) shown = listed_numbers(*window, work.dir);
      if (mode == UsageMode::full) {
        user::open_page_of(*window->infrastructure_setup);
        const std::string before = dump();
        save_setup_rows(*window);
        EXPECT_EQ(changed_lines(before, dump()), "") << "a save of a form as its row filled it wrote";
      }
      window.reset();
      gui::settle();
    }
    if (unit.mode == every_mode || unit.mode == 0) {
      ++swept;
      for (const std::string &id : texts("select id from p_infr_slot")) {
        for (const auto &file : std::filesystem::directory_iterator(work.dir))
          if (file.path().extension() == ".csv") std::filesystem::remove(file.path());
        export_slot_csv(std::stoll(id));
        for (ShownNumber &n : slot_file_numbers(work.dir, id)) shown.push_back(std::move(n));
        EXPECT_EQ(slot_file_results(id),
                  std::stoi(texts("select count(*) from joint_data jd join p_infr_slot s on (s.id=jd.slot_id and "
                                  "s.serno=jd.serno) where s.id=" + id).front()))
            << "slot " << id;
      }
      expect_shown_as_stored(c, shown);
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
    // What each unit took, beside the work its case is estimated at (shown_names).
    std::printf("case %zu%s took %.1f s: %s\n", unit.case_index,
                unit.mode == every_mode ? "" : (std::string(" in ") + modes[unit.mode].second).c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - unit_start).count(), c.name.c_str());
  }
  EXPECT_GT(rows_chosen, swept * 20);
}

INSTANTIATE_TEST_SUITE_P(Shard, OddRows, testing::Range(0, shards));

}  // namespace
