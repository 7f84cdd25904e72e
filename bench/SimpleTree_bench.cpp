// The grouping list widget with 100,000 results-list rows in a 1000x700 window: a refill as a list
// owner does it, timed until the toolkit is idle (every row measured, the first frame drawn), and
// scrolls to the last leaf and back to the first. Baseline at each unfold depth: a plain
// Gtk::TreeView over GTK's own tree store holding the same tree (the same nodes, texts and open
// rows), the store filled, set as the model and its rows opened inside the timed region, as our
// refill rebuilds its store and unfolds. Needs a display:
//
//   xvfb-run -a build/bench/SimpleTree_bench

#include "widgets/SimpleTree.h"

#include "tree_bench_rows.h"

#include <benchmark/benchmark.h>
#include <gtkmm/main.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treestore.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tree_bench;

const long rows_count = 100000;
const unsigned columns = 8;

// Until nothing is pending: rows measured in the toolkit's idle passes, the frame drawn.
void until_idle() {
  for (int pass = 0; pass < 2; ++pass) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_display_sync(gdk_display_get_default());
  }
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const std::vector<cH_RowDataBase> &results_rows() {
  static const std::vector<cH_RowDataBase> rows = make_rows(grouped, rows_count, columns);
  return rows;
}

// A window of 1000x700 holding a scrolled tree view.
template <class View> struct Shown {
  Gtk::Window window;
  Gtk::ScrolledWindow scroll;
  View view;
  template <class... A> explicit Shown(A... a) : view(a...) {
    scroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroll.add(view);
    window.add(scroll);
    window.set_default_size(1000, 700);
    window.show_all();
    until_idle();
  }
};

struct ShownTree : Shown<SimpleTree> {
  explicit ShownTree(unsigned depth) : Shown<SimpleTree>(columns) { view.getStore()->unfold_depth = depth; }
  // Returns the seconds spent before the toolkit's idle passes: the store's rebuild and the unfolding.
  double refill() {
    const auto start = std::chrono::steady_clock::now();
    view.on_please_detach();
    view.getStore()->getModel().replace_lines(results_rows());
    view.on_please_attach();
    const double ours = seconds_since(start);
    until_idle();
    return ours;
  }
};

// The path of the last row in tree order among the rows shown.
Gtk::TreePath last_shown(Gtk::TreeView &view) {
  Glib::RefPtr<Gtk::TreeModel> model = view.get_model();
  Gtk::TreePath path;
  Gtk::TreeModel::Children children = model->children();
  while (!children.empty()) {
    path.push_back(int(children.size()) - 1);
    if (!view.row_expanded(path)) break;
    children = model->get_iter(path)->children();
  }
  return path;
}

void report_rows(benchmark::State &state, Gtk::TreeView &view) {
  long shown = 0;
  view.get_model()->foreach_path([&](const Gtk::TreePath &p) {
    Gtk::TreePath up(p);
    bool visible = true;
    while (up.size() > 1 && visible) {
      up.up();
      visible = view.row_expanded(up);
    }
    shown += visible;
    return false;
  });
  state.counters["rows_shown"] = double(shown);
}

void BM_SimpleTree_Refill(benchmark::State &state) {
  ShownTree t(unsigned(state.range(0)));
  results_rows();
  double before_idle = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    before_idle += t.refill();
    state.SetIterationTime(seconds_since(start));
  }
  report_rows(state, t.view);
  state.counters["ms_before_idle"] = before_idle * 1000 / double(state.iterations());
}

// Scrolls to the last shown leaf (to_last) or back to the first; the way back is not timed.
void scroll_bench(benchmark::State &state, Gtk::TreeView &view, bool to_last) {
  const Gtk::TreePath first("0"), last = last_shown(view);
  for (auto _ : state) {
    view.scroll_to_row(to_last ? first : last);
    until_idle();
    const auto start = std::chrono::steady_clock::now();
    view.scroll_to_row(to_last ? last : first);
    until_idle();
    state.SetIterationTime(seconds_since(start));
  }
  state.counters["last_row_depth"] = double(last.size());
}

void BM_SimpleTree_Scroll(benchmark::State &state) {
  ShownTree t(unsigned(state.range(0)));
  t.refill();
  scroll_bench(state, t.view, state.range(1) != 0);
}

// The tree our list shows, as texts: what the baseline's store holds.
struct PlanRow {
  std::vector<std::string> texts;
  std::vector<PlanRow> children;
};

std::vector<PlanRow> plan_of(const Gtk::TreeModel::Children &rows, const SimpleTreeStore::ModelColumns &m) {
  std::vector<PlanRow> plan;
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    PlanRow r;
    for (unsigned c = 0; c < columns; ++c) r.texts.push_back(it->get_value(m.cols[c]));
    r.children = plan_of(it->children(), m);
    plan.push_back(std::move(r));
  }
  return plan;
}

// Children in order, each put in front from the last on (appending walks the sibling list in GTK 2).
void fill(GtkTreeStore *store, GtkTreeIter *parent, const std::vector<PlanRow> &rows) {
  std::vector<int> indexes;
  for (unsigned c = 0; c < columns; ++c) indexes.push_back(int(c));
  std::vector<GValue> values(columns);
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    for (unsigned c = 0; c < columns; ++c) {
      values[c] = G_VALUE_INIT;
      g_value_init(&values[c], G_TYPE_STRING);
      g_value_set_static_string(&values[c], row->texts[c].c_str());
    }
    GtkTreeIter it;
    gtk_tree_store_insert_with_valuesv(store, &it, parent, 0, indexes.data(), values.data(), int(columns));
    if (!row->children.empty()) fill(store, &it, row->children);
  }
}

// Baseline: the tree our list shows at this depth, in GTK's own store under a plain view.
struct Baseline : Shown<Gtk::TreeView> {
  std::vector<PlanRow> plan;
  std::vector<Gtk::TreePath> open;
  explicit Baseline(unsigned depth) {
    {
      ShownTree ours(depth);
      ours.refill();
      plan = plan_of(ours.view.get_model()->children(), ours.view.getStore()->get_model_columns());
      ours.view.get_model()->foreach_path([&](const Gtk::TreePath &p) {
        if (ours.view.row_expanded(p)) open.push_back(p);
        return false;
      });
    }
    for (unsigned c = 0; c < columns; ++c) {
      Gtk::CellRendererText *text = Gtk::manage(new Gtk::CellRendererText());
      Gtk::TreeViewColumn *column = Gtk::manage(new Gtk::TreeViewColumn("c" + std::to_string(c), *text));
      column->add_attribute(*text, "text", int(c));
      view.append_column(*column);
    }
  }
  // The store filled, set, opened as ours, until idle.
  void attach() {
    std::vector<GType> types(columns, G_TYPE_STRING);
    GtkTreeStore *store = gtk_tree_store_newv(int(columns), types.data());
    fill(store, nullptr, plan);
    view.set_model(Glib::wrap(store));
    for (const Gtk::TreePath &p : open) view.expand_row(p, false);
    until_idle();
  }
};

void BM_Baseline_TreeView_Refill(benchmark::State &state) {
  Baseline b(unsigned(state.range(0)));
  for (auto _ : state) {
    b.view.unset_model();
    until_idle();
    const auto start = std::chrono::steady_clock::now();
    b.attach();
    state.SetIterationTime(seconds_since(start));
  }
  report_rows(state, b.view);
}

void BM_Baseline_TreeView_Scroll(benchmark::State &state) {
  Baseline b(unsigned(state.range(0)));
  b.attach();
  scroll_bench(state, b.view, state.range(1) != 0);
}

}  // namespace

// Every group open (depth 7 of 8 columns), and only the top level open (depth 1).
BENCHMARK(BM_SimpleTree_Refill)->Arg(7)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimpleTree_Scroll)
    ->ArgsProduct({{7, 1}, {1, 0}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_TreeView_Refill)->Arg(7)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_TreeView_Scroll)
    ->ArgsProduct({{7, 1}, {1, 0}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "SimpleTree_bench needs a display: run it under xvfb-run -a\n");
    return 1;
  }
  Gtk::Main kit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
