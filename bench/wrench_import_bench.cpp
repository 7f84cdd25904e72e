// Cost of importing a read of 5,000 results into a database file that already holds 0, 100,000 or
// 1,000,000 results of other wrenches and of the same wrench, side by side with, on the same file:
// - floor_s: SQLite's own floor, one transaction of 5,000 inserts of the same rows through one
//   prepared statement of the plain SQLite API (goal: import/floor <= 1.5);
// - scan_s: one scan of joint_data by the import's own look-up of the stored results that the read
//   could equal (the schema cannot take an index), to set against import_minus_empty_s, what the
//   import costs more than on the empty database;
// - per_result_commits_s: the same inserts each committing by itself, as the import stored results
//   before it stored a read in one transaction.
//
//   build-x/bench/wrench_import_bench --benchmark_filter=Import
//
// The database goes under $NORVANE_BENCH_DIR (default /tmp); on a memory file system the floor
// loses its disk syncs and the program's own work shows.
//
// Each run removes the rows of the one before it (untimed), so every import stores all.

#include "FetchIStream_common.h"
#include "datastore/db_schema.h"
#include "datastore/wrench_import.h"
#include "dbconnect_shared.h"
#include "devicelink/CorvanStateMachine.h"
#include "tests/devicelink/quiet_host.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int read_size = 5000;
constexpr uint32_t serial = 555;
constexpr int32_t first_time = 1700000000;


// The user keeps the results on the wrench, so no write is started.
struct QuietImportHost : WrenchImportHost {
  void show_wrench_data() override {}
  bool choose_wrench_language() override { return false; }
  void show_tare_check() override {}
  int64_t running_slot_id() override { return 0; }
  bool delete_on_connect() override { return false; }
  bool ask_delete_joints() override { return false; }
  void keep_display_alive() override {}
  void show_debug_flags() override {}
  void refill_lists() override {}
  void set_status(const std::string &, bool) override {}
};

// A database file of the current schema with `stored` results: half of other wrenches spread over
// the time of the read, half of the same wrench before it. Three fasteners and three sequences.
class BenchDb {
 public:
  explicit BenchDb(int stored) {
    const char *where = getenv("NORVANE_BENCH_DIR");
    std::string tmpl = std::string(where && *where ? where : "/tmp") + "/norvane_import_bench_XXXXXX";
    dir_ = mkdtemp(&tmpl[0]);
    dbconnect(ConnParams("", dir_ + "/bench.db"));
    execute_statement(base_schema_script);
    for (void (*step)() : {upgrade_schema_1_to_2, upgrade_schema_2_to_3, upgrade_schema_3_to_4,
                           upgrade_schema_4_to_5, upgrade_schema_5_to_6, upgrade_schema_6_to_7})
      step();
    execute_statement("begin; "
                      "insert into sequence (id,name,deleted) values (1,'S1','false'),(2,'S2','false'),(3,'','false');"
                      "insert into joint_setting (id,name,unit,method,torque,deleted) values "
                      "(1,'F1',0,2,10,'false'),(2,'F2',0,2,20,'false'),(3,'F3',0,2,30,'false');"
                      "insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,deleted) "
                      "with recursive n(i) as (select 0 union all select i+1 from n limit " +
                      std::to_string(stored) +
                      ") select case when i%2=0 then 1000+i%97 else " + std::to_string(serial) +
                      " end, case when i%2=0 then " + std::to_string(first_time) + "+i%" +
                      std::to_string(read_size) + " else " + std::to_string(first_time - 1000000) +
                      "-i end, 10000+i%5000, i%3600, 1+i%3, 1+i%3, 'false' from n; commit");
    Query q("select coalesce(max(id),0) from joint_data");
    preloaded_ = q.FetchOne<int>();
  }
  ~BenchDb() {
    dbclose();
    std::filesystem::remove_all(dir_);
  }
  void forget_new_rows() { execute_statement("delete from joint_data where id>" + std::to_string(preloaded_)); }

 private:
  std::string dir_;
  int preloaded_ = 0;
};

// A read of the wrench: three fasteners and three sequences (one the direct preset), distinct results.
std::vector<JointResultRecord> wrench_read() {
  std::vector<JointSettingRecord> fasteners(3);
  for (int i = 0; i < 3; ++i) {
    fasteners[i].name = "F" + std::to_string(i + 1);
    fasteners[i].block.Torque_Set_Point = 10000 * (i + 1);
    fasteners[i].block.set_Measuring_method(2);
  }
  const char *const sequences[] = {"S1", "S2", ""};
  std::vector<JointResultRecord> read(read_size);
  for (int i = 0; i < read_size; ++i) {
    JointResultRecord &r = read[i];
    r.serno = serial;
    r.time = first_time + i;
    r.max_torque = 10000 + i % 700;
    r.set_angle(int16_t(i % 900));
    r.sequence_name = sequences[i % 3];
    r.joint_setting = fasteners[i % 3];
  }
  return read;
}

void check(int rc, int wanted, const char *what) {
  if (rc != wanted) throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_connection));
}

void run(const char *statement) { check(sqlite3_exec(db_connection, statement, nullptr, nullptr, nullptr), SQLITE_OK, statement); }

sqlite3_stmt *prepare(const char *text) {
  sqlite3_stmt *statement = nullptr;
  check(sqlite3_prepare_v2(db_connection, text, -1, &statement, nullptr), SQLITE_OK, text);
  return statement;
}

// SQLite alone: the rows the import writes through one prepared statement, in one transaction
// (or each insert committing by itself).
void insert_rows(const std::vector<JointResultRecord> &read, bool one_transaction) {
  sqlite3_stmt *insert = prepare(
      "insert into joint_data (serno,time,max_torque,max_angle,sequence_id,settings_id,assembly_object,slot_id,"
      "deleted) values (?,?,?,?,?,?,null,null,'false')");
  if (one_transaction) run("begin exclusive");
  for (int i = 0; i < read_size; ++i) {
    const JointResultRecord &r = read[i];
    sqlite3_bind_int64(insert, 1, r.serno);
    sqlite3_bind_int64(insert, 2, r.time);
    sqlite3_bind_int(insert, 3, r.max_torque);
    sqlite3_bind_int(insert, 4, r.angle());
    sqlite3_bind_int(insert, 5, 1 + i % 3);
    sqlite3_bind_int(insert, 6, 1 + i % 3);
    check(sqlite3_step(insert), SQLITE_DONE, "insert");
    sqlite3_reset(insert);
  }
  if (one_transaction) run("commit");
  sqlite3_finalize(insert);
}

// The import's look-up of what the read could equal: a scan of the whole table.
void scan_stored(const std::vector<JointResultRecord> &read) {
  sqlite3_stmt *select = prepare(
      "select serno,time,max_torque,max_angle,sequence_id,settings_id from joint_data where serno in (?) and time "
      "between ? and ?");
  sqlite3_bind_int64(select, 1, serial);
  sqlite3_bind_int64(select, 2, read.front().time);
  sqlite3_bind_int64(select, 3, read.back().time);
  long rows = 0;
  while (sqlite3_step(select) == SQLITE_ROW) ++rows;
  benchmark::DoNotOptimize(rows);
  sqlite3_finalize(select);
}

double seconds(const std::function<void()> &work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The import on an empty database of its own, measured within each case: a case's figure never
// depends on which cases ran before it.
double import_on_empty_s(CorvanStateMachine &conversation, WrenchImportHost &ui,
                         const std::vector<JointResultRecord> &read, int times) {
  BenchDb empty(0);
  double total = 0;
  for (int i = 0; i < times; ++i) {
    empty.forget_new_rows();
    conversation.results = read;
    total += seconds([&] { import_wrench_data(conversation, ui); });
  }
  return total / times;
}

// The floor, the scan, the import and the old way in turn on the same file, so that the disk's
// changing load hits them alike. The iteration time is the import's; the counters give them all.
void BM_Import(benchmark::State &state) {
  QuietHost host;
  QuietImportHost ui;
  CorvanStateMachine conversation(&host);
  const std::vector<JointResultRecord> read = wrench_read();
  const double on_empty = import_on_empty_s(conversation, ui, read, 3);
  BenchDb db(int(state.range(0)));
  double floor_total = 0, import_total = 0, scan_total = 0, per_result_total = 0;
  for (auto _ : state) {
    db.forget_new_rows();
    floor_total += seconds([&] { insert_rows(read, true); });
    db.forget_new_rows();
    scan_total += seconds([&] { scan_stored(read); });
    conversation.results = read;
    const double import = seconds([&] { import_wrench_data(conversation, ui); });
    import_total += import;
    state.SetIterationTime(import);
    db.forget_new_rows();
    per_result_total += seconds([&] { insert_rows(read, false); });
  }
  const double n = double(state.iterations());
  state.counters["floor_s"] = floor_total / n;
  state.counters["import_s"] = import_total / n;
  state.counters["import/floor"] = import_total / floor_total;
  state.counters["scan_s"] = scan_total / n;
  state.counters["import_minus_empty_s"] = import_total / n - on_empty;
  state.counters["per_result_commits_s"] = per_result_total / n;
}

}  // namespace

BENCHMARK(BM_Import)->Arg(0)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

BENCHMARK_MAIN();
