// The scan that finds the roads from the windows to the store's writes: on small sources it takes
// what writes and what calls it as C++ means them, and on the program's own it finds the writes the
// window tests are known to take.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/store_write_roads.h"

namespace {

using Roads = std::set<std::string>;

TEST(StoreWriteRoads, DefinitionsAreFoundWithTheirClassAndBody) {
  const char source[] =
      "#include \"x.h\"\n"
      "namespace {\n"
      "const char text[] = \"{ not a brace }\";\n"
      "class Columns {\n"
      " public:\n"
      "  void update(int id) const { run(\"update t set a=? where id=?\"); }\n"
      "};\n"
      "}  // namespace\n"
      "Page::Page(int a) : base(a), other{a} { build(); }\n"
      "bool Page::on_click() const override { if (x) { helper(); } return true; }\n"
      "std::vector<int> lists = {1, 2};\n"
      "int free_one(int a) noexcept { return [a] { return a; }(); }\n";
  std::vector<std::string> names;
  for (const store_roads::Definition &d : store_roads::definitions("app/x.cpp", source)) names.push_back(d.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Columns::update", "Page::Page", "Page::on_click", "free_one"}));
  const std::vector<store_roads::Definition> defined = store_roads::definitions("app/x.cpp", source);
  EXPECT_EQ(defined[1].owner, "Page");
  EXPECT_TRUE(defined[2].free_calls.count("helper"));
  EXPECT_FALSE(defined[2].free_calls.count("if"));
}

TEST(StoreWriteRoads, AWriteIsFollowedThroughTheStoreAndTheRulesToEachWindowThatCallsIt) {
  const store_roads::Sources sources = {
      {"datastore/a_store.cpp",
       "namespace {\n"
       "const char *const insert_text = \"insert into t (a) values (?)\";\n"
       "void refused(const char *why) { throw Error(insert_text, why); }\n"
       "class Changes { public: void update() { Query q(\"update \" + table + \" set a=1\"); } };\n"
       "}\n"
       "void add_row(int a) { Query q(insert_text); q << a; }\n"
       "void change_row() { Changes().update(); }\n"
       "void save_option() { Global_Settings::save_value(0, \"p\", \"n\", \"v\"); }\n"
       "int read_rows() { Query q(\"select count(*) from t\"); refused(\"Update done\"); return 0; }\n"
       "void wipe() { Query q(\"DELETE FROM t\"); }\n"},
      {"rules/a_rule.cpp", "void copy_rows() { add_row(1); }\nint count_rows() { return read_rows(); }\n"},
      {"app/page.cpp",
       "void page::on_save() { copy_rows(); }\n"
       "void page::on_count() { count_rows(); other.change_row(); }\n"
       "void page::wipe() { }\n"
       "void page::on_wipe() { wipe(); }\n"
       "void page::on_wipe_all() { ::wipe(); }\n"
       "void free_handler() { save_option(); change_row(); }\n"},
      {"app/chooser.cpp", "void Chooser::on_new() { add_row(2); }\n"},
      {"app/layout_a.cpp", "Layout::Layout() : first(std::make_unique<Chooser>()), second(new Chooser) {}\n"},
      {"app/layout_b.cpp", "void build() { chooser = Gtk::manage(new Chooser); }\n"},
      {"app/main.cpp", "int main() { save_option(); }\n"},
  };
  const store_roads::Scan scan = store_roads::scan(sources);
  std::set<std::string> writers;
  for (const store_roads::Writer &w : scan.writers) writers.insert(w.name);
  EXPECT_EQ(writers, (std::set<std::string>{"Changes", "add_row", "change_row", "copy_rows", "save_option", "wipe"}));
  EXPECT_EQ(scan.roads, (Roads{"add_row@Chooser::on_new in layout_a/first", "add_row@Chooser::on_new in layout_a/second",
                               "add_row@Chooser::on_new in layout_b/chooser", "change_row@free_handler",
                               "copy_rows@page::on_save", "save_option@free_handler", "wipe@page::on_wipe_all"}));
}

// The program's own sources: a few roads known to exist, each of its kind.
TEST(StoreWriteRoads, TheProgramsRoadsIncludeEachKind) {
  ASSERT_FALSE(source_scan::source_root().empty());
  const store_roads::Scan scan = store_roads::scan_sources();
  for (const char *road : {
           // a store function called by a page's handler
           "delete_listed_results@main_corvan::on_delete_results_clicked",
           // by a dialog the easy-mode frame runs
           "register_terminal@cv_easy::register_terminal",
           // a rule between them
           "copy_to_library@main_corvan::on_copy_to_database_clicked",
           // a widget built in several places, each its own road
           "insert_cell@CellCombo::on_new_cell_clicked in new_terminal_dialog_glade/cell_combo",
           // a store's class that writes (the import's statement prepared by hand)
           "import_wrench_data@main_corvan::import_device_data",
       })
    EXPECT_TRUE(scan.roads.count(road)) << road;
  // The frame's own function of the store function's name is no road to it.
  EXPECT_FALSE(scan.roads.count("register_terminal@cv_easy::recognise_terminal"));
}

}  // namespace
