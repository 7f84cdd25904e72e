// Filling the results list from a database of 1,000,000 results of ten wrenches, filtered to one
// wrench (100,000 rows), against its floor in the same program: the same statement read with the
// sqlite3 C API, each row appended as 18 texts to a Gtk::ListStore with no view attached. The steps
// of the fill are measured one by one to show where the time goes: the query (records), the rows
// (DataRow handles), the store (replace_lines without a view) and the whole fill into a shown view,
// in the Time and the Week cumulation. Needs a display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/results_list_bench --benchmark_min_time=1x
//
// The goal is Fill/Time at most 3 times Floor.

#include "FetchIStream_common.h"
#include "app/DataRow.h"
#include "app/tree_results_prop.h"
#include "datastore/db_schema.h"
#include "datastore/results_list.h"
#include "dbconnect_shared.h"
#include "widgets/SimpleTree.h"

#include <benchmark/benchmark.h>
#include <gtkmm/liststore.h>
#include <gtkmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t wrench = 1004;

// The database, made once per run in a temporary directory.
struct Database {
  Database() {
    setenv("TZ", "Europe/Berlin", 1);
    char tmpl[] = "/tmp/norvane-results-XXXXXX";
    dir = mkdtemp(tmpl);
    dbconnect(ConnParams("", dir + "/norvane.db"));
    execute_statement(base_schema_script);
    for (void (*step)() : {upgrade_schema_1_to_2, upgrade_schema_2_to_3, upgrade_schema_3_to_4,
                           upgrade_schema_4_to_5, upgrade_schema_5_to_6, upgrade_schema_6_to_7})
      step();
    execute_statement("insert into sequence (id, name, deleted) values (1, 'S1', 'false'), (2, 'Wheel hub', 'false')");
    execute_statement(
        "insert into joint_setting (id, unit, method, tolerance_fun, torque, tol_lower, tol_upper, name, deleted) "
        "values (1, 0, 0, 1, 25, 5, 5, 'M8', 'false'), (2, 1, 12, 2, 50, 2, 3, 'M10', 'false')");
    execute_statement("insert into joint_data (serno, time, max_torque, max_angle, sequence_id, settings_id, deleted) "
                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000000) "
                      "select 1000 + i % 10, 1700000000 + i * 60, 24000 + i % 2000, i % 900, 1 + i % 2, "
                      "1 + (i / 7) % 2, 'false' from n");
  }
  ~Database() {
    dbclose();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

Database &database() {
  static Database db;
  return db;
}

void Floor(benchmark::State &state) {
  database();
  Gtk::TreeModelColumnRecord columns;
  std::vector<Gtk::TreeModelColumn<Glib::ustring>> texts(18);
  for (auto &c : texts) columns.add(c);
  const std::string text = std::string(results_list_query) + " where jd.serno=? ";
  for (auto _ : state) {
    Glib::RefPtr<Gtk::ListStore> store = Gtk::ListStore::create(columns);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db_connection, text.c_str(), -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, wrench);
    while (sqlite3_step(s) == SQLITE_ROW) {
      Gtk::TreeRow row = *store->append();
      for (int c = 0; c < 18; ++c) {
        const unsigned char *t = sqlite3_column_text(s, c);
        row.set_value(c, Glib::ustring(t ? reinterpret_cast<const char *>(t) : ""));
      }
    }
    sqlite3_finalize(s);
    benchmark::DoNotOptimize(store->children().size());
  }
}

std::vector<cH_RowDataBase> rows_of(const std::vector<JointResultRecord> &records) {
  std::vector<cH_RowDataBase> rows;
  rows.reserve(records.size());
  for (const JointResultRecord &r : records) rows.emplace_back(new DataRow(r));
  return rows;
}

void Query(benchmark::State &state) {
  database();
  for (auto _ : state) benchmark::DoNotOptimize(load_results(wrench, {}).size());
}

void Rows(benchmark::State &state) {
  database();
  for (auto _ : state) benchmark::DoNotOptimize(rows_of(load_results(wrench, {})).size());
}

void Store(benchmark::State &state) {
  database();
  set_results_cumulation_source([&] { return int(state.range(0)); });
  SimpleTreeGrouping store(DataRow::columns);
  store.use_properties(new tree_results_prop, true);
  for (auto _ : state) store.getModel().replace_lines(rows_of(load_results(wrench, {})));
  set_results_cumulation_source(nullptr);
}

// The whole fill as the window makes it, into the shown list.
void Fill(benchmark::State &state) {
  database();
  set_results_cumulation_source([&] { return int(state.range(0)); });
  Gtk::Window window;
  Gtk::ScrolledWindow scrolled;
  SimpleTree view(DataRow::columns);
  view.getStore()->use_properties(new tree_results_prop, true);
  scrolled.add(view);
  window.add(scrolled);
  window.set_default_size(1200, 700);
  window.show_all();
  for (auto _ : state) {
    view.on_please_detach();
    view.getStore()->getModel().replace_lines(rows_of(load_results(wrench, {})));
    view.on_please_attach();
    view.get_selection()->unselect_all();
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  }
  set_results_cumulation_source(nullptr);
}

BENCHMARK(Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(Query)->Unit(benchmark::kMillisecond);
BENCHMARK(Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(Store)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  Gtk::Main kit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
