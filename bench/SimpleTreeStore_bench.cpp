// Cost of the grouping tree store against the number of rows N: rebuilds, regrouping, ranking,
// single appends, removals and cell changes, walks by iterator and by path, and GTK's own
// Gtk::TreeStore filled flat with the same rows as a baseline. Ranking and regrouping are set
// against the std::sort of the same rows by the same cells plus one fill of the store
// (BM_Baseline_SortAndFill at the same N).
//
//   build-x/bench/SimpleTreeStore_bench --benchmark_filter=Rebuild

#include "widgets/SimpleTreeStore.h"

#include "tree_bench_rows.h"

#include <benchmark/benchmark.h>
#include <glibmm/init.h>
#include <gtkmm/main.h>
#include <gtkmm/treestore.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace tree_bench;

void toolkit() {
  static bool done = false;
  if (done) return;
  Glib::init();
  Gtk::Main::init_gtkmm_internals();
  done = true;
}

Glib::RefPtr<SimpleTreeStore> filled_store(Shape shape, long n, unsigned columns) {
  toolkit();
  auto store = SimpleTreeStore::create(columns);
  store->getModel().replace_lines(make_rows(shape, n, columns));
  return store;
}

const std::vector<int64_t> sizes = {1 << 10, 1 << 12, 1 << 14, 1 << 16, 1 << 18};

template <Shape shape, unsigned columns> void BM_Rebuild(benchmark::State &state) {
  const long n = long(state.range(0));
  auto store = filled_store(shape, 0, columns);
  const auto rows = make_rows(shape, n, columns);
  for (auto _ : state) store->getModel().replace_lines(rows);
  state.SetComplexityN(n);
}

template <unsigned columns> void BM_Regroup(benchmark::State &state) {
  const long n = long(state.range(0));
  auto store = filled_store(grouped, n, columns);
  SimpleTreeGrouping::sequence_t forward(store->get_sequence()), reversed(forward.rbegin(), forward.rend());
  bool flip = false;
  for (auto _ : state) {
    store->apply_sequence(flip ? forward : reversed);
    flip = !flip;
  }
  state.SetComplexityN(n);
}

template <bool invert> void BM_Rank(benchmark::State &state) {
  const long n = long(state.range(0));
  auto store = filled_store(grouped, n, 5);
  int column = 0;
  for (auto _ : state) {
    // Alternating columns, so that every pass ranks anew.
    store->set_ranking_column(column = column == 4 ? 3 : 4, invert);
  }
  state.SetComplexityN(n);
}

// One row appended to a shown tree and taken out again; only the append is timed.
template <Shape shape, bool ranked> void BM_AppendOne(benchmark::State &state) {
  const long n = long(state.range(0));
  auto store = filled_store(shape, n, 5);
  if (ranked) store->set_ranking_column(4, true);
  long i = n / 2;
  for (auto _ : state) {
    cH_RowDataBase row(new BenchRow(row_values(shape, i++ % n, 5)));
    const auto start = std::chrono::steady_clock::now();
    store->getModel().add_line(row);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!ranked) store->getModel().signal_line_to_remove().emit(row);
    else store->getModel().replace_lines(std::vector<cH_RowDataBase>(store->getModel().get_lines().begin(),
                                                                     store->getModel().get_lines().end() - 1));
  }
  state.SetComplexityN(n);
}

// A row from the middle of a filled store at each pass: `timed` is measured, `untimed` puts the
// store back as it was.
typedef std::function<void(SimpleTreeModel &, const cH_RowDataBase &, std::string &cell)> RowStep;
void one_row_bench(benchmark::State &state, Shape shape, const RowStep &timed, const RowStep &untimed) {
  const long n = long(state.range(0));
  auto store = filled_store(shape, n, 5);
  SimpleTreeModel &model = store->getModel();
  const auto &lines = model.get_lines();
  long i = n / 2;
  for (auto _ : state) {
    const cH_RowDataBase row = lines[size_t(i++ % n)];
    std::string &cell = static_cast<const BenchRow &>(*row).values[1];
    const std::string old = cell;
    const auto start = std::chrono::steady_clock::now();
    timed(model, row, cell);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    untimed(model, row, cell);
    cell = old;
    model.signal_line_appended().emit(row);
  }
  state.SetComplexityN(n);
}

// One row taken out of the middle and put back; only the removal is timed. With `changed` the row
// was changed in place first, so the search by keys fails and the whole tree is walked.
template <Shape shape, bool changed> void BM_RemoveOne(benchmark::State &state) {
  one_row_bench(
      state, shape,
      [](SimpleTreeModel &model, const cH_RowDataBase &row, std::string &cell) {
        if (changed) cell = "~changed";  // a string assignment beside the removal
        model.signal_line_to_remove().emit(row);
      },
      [](SimpleTreeModel &, const cH_RowDataBase &, std::string &) {});
}

// One row's cell changed as an edit does it: the row leaves the tree, changes, comes back.
template <Shape shape> void BM_ChangeOne(benchmark::State &state) {
  one_row_bench(
      state, shape,
      [](SimpleTreeModel &model, const cH_RowDataBase &row, std::string &cell) {
        model.signal_line_to_remove().emit(row);
        cell = "~changed";
        model.signal_line_appended().emit(row);
      },
      [](SimpleTreeModel &model, const cH_RowDataBase &row, std::string &) {
        model.signal_line_to_remove().emit(row);
      });
}

// What ranking may cost at most twice: the rows sorted by the cells of one column, then the store
// filled once with them.
template <unsigned columns> void BM_Baseline_SortAndFill(benchmark::State &state) {
  const long n = long(state.range(0));
  auto store = filled_store(grouped, 0, columns);
  const auto rows = make_rows(grouped, n, columns);
  for (auto _ : state) {
    std::vector<cH_RowDataBase> sorted(rows);
    std::sort(sorted.begin(), sorted.end(), [](const cH_RowDataBase &a, const cH_RowDataBase &b) {
      return *a->column_value(4, nullptr) < *b->column_value(4, nullptr);
    });
    store->getModel().replace_lines(sorted);
  }
  state.SetComplexityN(n);
}

void walk_rows(const Gtk::TreeModel::Children &children, long &count) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    ++count;
    walk_rows(it->children(), count);
  }
}

template <Shape shape> void BM_IterWalk(benchmark::State &state) {
  const long n = long(state.range(0));
  auto store = filled_store(shape, n, 5);
  for (auto _ : state) {
    long count = 0;
    walk_rows(store->children(), count);
    benchmark::DoNotOptimize(count);
  }
  state.SetComplexityN(n);
}

template <Shape shape> void BM_PathWalk(benchmark::State &state) {
  const long n = long(state.range(0));
  auto store = filled_store(shape, n, 5);
  for (auto _ : state) {
    long count = 0;
    const int top = int(store->children().size());
    for (int i = 0; i < top; ++i) {
      Gtk::TreePath path;
      path.push_back(i);
      auto it = store->get_iter(path);
      count += it ? 1 : 0;
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetComplexityN(n);
}

// Baseline: GTK's own tree store filled flat with the texts of 100,000 results-list rows.
const long baseline_rows = 100000;
const unsigned baseline_columns = 10;

void BM_Baseline_GtkTreeStoreFill(benchmark::State &state) {
  toolkit();
  std::vector<std::vector<std::string>> texts;
  for (long i = 0; i < baseline_rows; ++i) texts.push_back(row_values(grouped, i, baseline_columns));
  for (auto _ : state) g_object_unref(gtk_store_of(texts, baseline_columns));
}

void BM_Baseline_RebuildResultsList(benchmark::State &state) {
  auto store = filled_store(grouped, 0, baseline_columns);
  const auto rows = make_rows(grouped, baseline_rows, baseline_columns);
  for (auto _ : state) store->getModel().replace_lines(rows);
}

}  // namespace

void all_sizes(benchmark::internal::Benchmark *b) {
  b->ArgsProduct({sizes})->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK_TEMPLATE(BM_Rebuild, flat, 5)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Rebuild, flat, 18)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Rebuild, grouped, 5)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Rebuild, grouped, 18)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Rebuild, shared_prefix, 5)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Rebuild, shared_prefix, 18)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Regroup, 5)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Regroup, 18)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Rank, false)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Rank, true)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_AppendOne, flat, false)->ArgsProduct({sizes})->UseManualTime()->Complexity();
BENCHMARK_TEMPLATE(BM_AppendOne, grouped, false)->ArgsProduct({sizes})->UseManualTime()->Complexity();
BENCHMARK_TEMPLATE(BM_AppendOne, bounded, false)->ArgsProduct({sizes})->UseManualTime()->Complexity();
BENCHMARK_TEMPLATE(BM_AppendOne, grouped, true)
    ->ArgsProduct({{1 << 10, 1 << 12, 1 << 14}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_RemoveOne, flat, false)->ArgsProduct({sizes})->UseManualTime()->Complexity();
BENCHMARK_TEMPLATE(BM_RemoveOne, grouped, false)->ArgsProduct({sizes})->UseManualTime()->Complexity();
BENCHMARK_TEMPLATE(BM_RemoveOne, grouped, true)->ArgsProduct({sizes})->UseManualTime()->Complexity();
BENCHMARK_TEMPLATE(BM_ChangeOne, flat)->ArgsProduct({sizes})->UseManualTime()->Complexity();
BENCHMARK_TEMPLATE(BM_ChangeOne, grouped)->ArgsProduct({sizes})->UseManualTime()->Complexity();
BENCHMARK_TEMPLATE(BM_Baseline_SortAndFill, 5)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_Baseline_SortAndFill, 18)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_IterWalk, flat)->Apply(all_sizes);
BENCHMARK_TEMPLATE(BM_PathWalk, flat)
    ->ArgsProduct({{1 << 10, 1 << 12, 1 << 14}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_Baseline_GtkTreeStoreFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_RebuildResultsList)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
