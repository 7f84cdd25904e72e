// The workbook kit writing a full sheet: 65,535 rows of twelve columns (the row's number, two
// integers beyond RK's 30 bits, two fixed-point numbers, a timestamp in the date format, three
// ASCII texts out of 200, a text with "ä", a text of its own per row, an empty cell), against
// python3-xlwt writing the same cells with the same types and formats in a child process; the
// memory the kit needs beyond the table it writes (children measured by getrusage); and the whole
// SimpleTree::write_xls of a list of 65,535 rows giving those very cells, its words on standard
// output sent to /dev/null, against the same xlwt run. The figures of the goal are xlwt's writing
// over the whole write_xls, with the kit's alone beside it. The list needs a display; run as
//
//   xvfb-run -a build/bench/xls_export_bench
//
// Figures only: the program checks nothing.

#include "widgets/SimpleTree.h"
#include "widgets/xls/ExcelBook.h"

#include "Misc/EntryValueFixed.h"
#include "Misc/EntryValueIntString.h"
#include "Misc/EntryValueTimeStamp.h"
#include "win32_utf8.h"

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int full_rows = 65535;
const char *const titles[] = {"Small", "Big", "Below", "Torque", "Angle", "Time",
                              "A",     "B",   "C",     "Umlaut", "Unique", "Empty"};
const std::time_t first_time = 1262347200;  // 2010-01-01 12:00 UTC

// One row of the table as a list holds it.
struct TableRow {
  int small, big, below, torque, angle;
  std::time_t time;
  std::string a, b, c, umlaut, unique;
};

std::vector<TableRow> make_table(int rows) {
  std::vector<TableRow> table;
  table.reserve(size_t(rows));
  for (int r = 0; r < rows; ++r)
    table.push_back({r, 536870912 + r, -536870913 - r, 1000 + r % 5000, r % 3600,
                     first_time + 37 * std::time_t(r), "text " + std::to_string(r % 200),
                     "text " + std::to_string(r * 7 % 200), "text " + std::to_string(r * 13 % 200),
                     "Maß ä " + std::to_string(r % 50), "row " + std::to_string(r) + " serial " + std::to_string(r * 7919)});
  return table;
}

double serial_day(std::time_t t) { return double(t) / 86400.0 + 25569; }

// The table into a book and the book into `path`, as the export does it.
void write_with_kit(const std::vector<TableRow> &table, const std::string &path) {
  YExcel::ExcelBook book;
  book.new_book(1);
  book.rename_sheet(0, u"fastener_data_list");
  YExcel::ExcelSheet &s = *book.sheet(0);
  for (int c = 0; c < 12; ++c) {
    s.cell(0, c)->set_string(titles[c]);
    s.cell(0, c)->set_format(2);
  }
  int r = 1;
  for (const TableRow &row : table) {
    s.cell(r, 0)->set_int(row.small);
    s.cell(r, 1)->set_int(row.big);
    s.cell(r, 2)->set_int(row.below);
    s.cell(r, 3)->set_double(row.torque * 0.010000000000000002);
    s.cell(r, 4)->set_double(row.angle * 0.010000000000000002);
    s.cell(r, 5)->set_double(serial_day(row.time));
    s.cell(r, 5)->set_format(4);
    s.cell(r, 6)->set_string(row.a.c_str());
    s.cell(r, 7)->set_string(row.b.c_str());
    s.cell(r, 8)->set_string(row.c.c_str());
    s.cell(r, 9)->set_wide_string(utf8_to_utf16(row.umlaut).c_str());
    s.cell(r, 10)->set_string(row.unique.c_str());
    ++r;
  }
  if (!book.save_as(path.c_str())) std::fprintf(stderr, "save failed: %d\n", book.save_error());
}

std::string temp_path(const char *name) { return std::string(P_tmpdir) + "/norvane_xls_bench_" + name; }

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Kit_WriteFullSheet(benchmark::State &state) {
  const std::vector<TableRow> table = make_table(full_rows);
  const std::string path = temp_path("kit.xls");
  for (auto _ : state) write_with_kit(table, path);
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  state.counters["file_bytes"] = double(in.tellg());
  std::remove(path.c_str());
}

// A list row of the value classes the export tells apart; column 0 numbers the rows, so that
// every row is a leaf of its own.
class ListRow : public RowDataBase {
 public:
  ListRow(const TableRow &r, int number) : row(r), number(number) {}
  cH_EntryValueBase column_value(unsigned c, const void *) const override {
    switch (c) {
      case 0: return cH_EntryValueBase(new EntryValueIntString(number));
      case 1: return cH_EntryValueBase(new EntryValueIntString(row.big));
      case 2: return cH_EntryValueBase(new EntryValueIntString(row.below));
      case 3: return cH_EntryValueBase(new EntryValueFixed<2>(fixedpoint<2>::from_scaled(row.torque)));
      case 4: return cH_EntryValueBase(new EntryValueFixed<2>(fixedpoint<2>::from_scaled(row.angle)));
      case 5: return cH_EntryValueBase(new EntryValueTimeStamp(Zeitpunkt_new(row.time)));
      case 6: return row.a;
      case 7: return row.b;
      case 8: return row.c;
      case 9: return row.umlaut;
      case 10: return row.unique;
      default: return cH_EntryValueBase();
    }
  }

 private:
  TableRow row;
  int number;
};

// A list of the table's rows in a view, as the export finds it.
struct ListView {
  SimpleTree view{12};
  explicit ListView(const std::vector<TableRow> &table) {
    view.get_selection()->set_mode(Gtk::SELECTION_MULTIPLE);
    std::vector<cH_RowDataBase> rows;
    for (size_t i = 0; i < table.size(); ++i) rows.push_back(cH_RowDataBase(new ListRow(table[i], int(i))));
    view.getStore()->getModel().replace_lines(rows);
  }
};

// The whole export of the list, its words to /dev/null.
void write_list(SimpleTree &view, const std::string &path) {
  std::ofstream null("/dev/null");
  std::streambuf *out = std::cout.rdbuf(null.rdbuf());
  view.write_xls(path);
  std::cout.rdbuf(out);
}

// xlwt writes the same cells: it builds the same table first, then times its own writing.
const char xlwt_script[] = R"(
import sys, time
started = time.perf_counter()
import xlwt
rows, path = int(sys.argv[1]), sys.argv[2]
titles = ['Small', 'Big', 'Below', 'Torque', 'Angle', 'Time', 'A', 'B', 'C', 'Umlaut', 'Unique', 'Empty']
table = [(r, 536870912 + r, -536870913 - r, 1000 + r % 5000, r % 3600, 1262347200 + 37 * r,
          'text %d' % (r % 200), 'text %d' % (r * 7 % 200), 'text %d' % (r * 13 % 200),
          'Maß ä %d' % (r % 50), 'row %d serial %d' % (r, r * 7919)) for r in range(rows)]
ready = time.perf_counter()
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('fastener_data_list')
bold = xlwt.easyxf('font: bold on')
date = xlwt.easyxf(num_format_str='M/D/YY h:mm')
for c, t in enumerate(titles):
    sheet.write(0, c, t, bold)
for i, (small, big, below, torque, angle, t, a, b, c, umlaut, unique) in enumerate(table):
    r = i + 1
    sheet.write(r, 0, small)
    sheet.write(r, 1, big)
    sheet.write(r, 2, below)
    sheet.write(r, 3, torque * 0.010000000000000002)
    sheet.write(r, 4, angle * 0.010000000000000002)
    sheet.write(r, 5, t / 86400.0 + 25569, date)
    sheet.write(r, 6, a)
    sheet.write(r, 7, b)
    sheet.write(r, 8, c)
    sheet.write(r, 9, umlaut)
    sheet.write(r, 10, unique)
book.save(path)
print(time.perf_counter() - ready, ready - started)
)";

// The kit's best of three against xlwt's writing time (and, apart, its start-up: interpreter,
// import and building its table).
void report_against_xlwt(bool display) {
  const std::vector<TableRow> table = make_table(full_rows);
  double kit = 1e9, whole = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    write_with_kit(table, temp_path("kit.xls"));
    kit = std::min(kit, seconds_since(start));
  }
  if (display) {
    ListView list(table);
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      write_list(list.view, temp_path("tree.xls"));
      whole = std::min(whole, seconds_since(start));
    }
  }
  const std::string script = temp_path("xlwt.py");
  std::ofstream(script) << xlwt_script;
  const auto start = std::chrono::steady_clock::now();
  FILE *p = popen((std::string(NORVANE_PYTHON) + " " + script + " " + std::to_string(full_rows) + " " + temp_path("xlwt.xls")).c_str(), "r");
  double writing = 0, setup = 0;
  if (!p || std::fscanf(p, "%lf %lf", &writing, &setup) != 2) std::fprintf(stderr, "xlwt did not run (python3-xlwt)\n");
  if (p) pclose(p);
  const double process = seconds_since(start);
  std::printf("\n%d rows x 12 columns\n", full_rows);
  if (display)
    std::printf("  whole write_xls, best of 3: %8.1f ms  (xlwt's writing is %.1f times it)\n", whole * 1000,
                writing / whole);
  std::printf("  kit alone, best of 3:       %8.1f ms  (xlwt's writing is %.1f times it)\n", kit * 1000, writing / kit);
  std::printf("  xlwt, writing:              %8.1f ms\n", writing * 1000);
  std::printf("  xlwt, start-up apart:       %8.1f ms  (interpreter, import, its table; process %.1f ms)\n",
              (process - writing) * 1000, process * 1000);
  for (const char *f : {"kit.xls", "tree.xls", "xlwt.xls", "xlwt.py"}) std::remove(temp_path(f).c_str());
}

// The peak resident set of a child running `work`, in bytes.
long child_peak(const std::function<void()> &work) {
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  return usage.ru_maxrss * 1024L;
}

// What the kit holds beyond the table: a child that builds the table and writes the file, less
// one that only builds it.
void report_memory() {
  std::printf("\nmemory of the kit beyond the table (peak resident set of two children)\n");
  for (int rows : {16384, 32768, full_rows}) {
    const long both = child_peak([rows] { write_with_kit(make_table(rows), temp_path("mem.xls")); });
    const long table = child_peak([rows] {
      const std::vector<TableRow> t = make_table(rows);
      benchmark::DoNotOptimize(t.data());
    });
    const double cells = double(rows) * 12;
    std::printf("  %5d rows: %6.1f MB, %5.1f bytes per cell\n", rows, double(both - table) / 1e6,
                double(both - table) / cells);
  }
  std::remove(temp_path("mem.xls").c_str());
}

void BM_SimpleTree_WriteXls(benchmark::State &state) {
  ListView list(make_table(full_rows));
  const std::string path = temp_path("tree.xls");
  for (auto _ : state) write_list(list.view, path);
  std::remove(path.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  // The children first, while this process is small.
  report_memory();
  std::unique_ptr<Gtk::Main> toolkit;
  const bool display = gtk_init_check(&argc, &argv);
  if (display) toolkit = std::make_unique<Gtk::Main>(argc, argv);
  else std::fprintf(stderr, "no display: the whole write_xls left out (run under xvfb-run -a)\n");
  report_against_xlwt(display);
  std::printf("\n");
  std::fflush(stdout);
  benchmark::RegisterBenchmark("BM_Kit_WriteFullSheet", BM_Kit_WriteFullSheet)->Iterations(5)->Unit(benchmark::kMillisecond);
  if (display)
    benchmark::RegisterBenchmark("BM_SimpleTree_WriteXls", BM_SimpleTree_WriteXls)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
