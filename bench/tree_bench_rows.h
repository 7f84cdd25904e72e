// Rows for the tree benchmarks, shaped like the program's lists, and GTK's own tree store filled
// flat with their texts as the baseline.
#ifndef NORVANE_BENCH_TREE_BENCH_ROWS_H
#define NORVANE_BENCH_TREE_BENCH_ROWS_H

#include "widgets/RowDataBase.h"

#include "Misc/EntryValueIntString.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace tree_bench {

// A row that makes a new cell on every call, as the program's rows do.
class BenchRow : public RowDataBase {
 public:
  explicit BenchRow(std::vector<std::string> v) : values(std::move(v)) {}
  cH_EntryValueBase column_value(unsigned c, const void *) const override {
    return cH_EntryValueBase(new EntryValueIntString(c < values.size() ? values[c] : std::string()));
  }
  mutable std::vector<std::string> values;
};

enum Shape { flat, grouped, shared_prefix, bounded };

inline std::string num(long v, int width = 0) {
  std::string s = std::to_string(v);
  return width > int(s.size()) ? std::string(size_t(width) - s.size(), '0') + s : s;
}

// Row i of N in a shape: flat (column 0 unique), grouped like the results list (10 serials x 50
// fasteners x dates), a shared prefix (equal in all columns but the last), or bounded (every level
// at most 12 siblings).
inline std::vector<std::string> row_values(Shape shape, long i, unsigned columns) {
  std::vector<std::string> v(columns);
  for (unsigned c = 0; c < columns; ++c) {
    switch (shape) {
      case flat: v[c] = c == 0 ? num(i * 7919 % 1000003, 7) : "v" + num((i + c) % 13); break;
      case grouped: {
        const std::string cols[] = {"SN" + num(i % 10, 6), "M8 flange " + num(i / 10 % 50), "2026-" + num(i / 500 % 365),
                                    num(i / 500 % 86400 + i % 500, 5), num(200 + i % 300)};
        v[c] = c < 5 ? cols[c] : num((i * (c + 3)) % 97);
        break;
      }
      case shared_prefix: v[c] = c + 1 == columns ? num(i, 7) : "same" + num(c); break;
      case bounded: {
        long d = i;
        for (unsigned k = 0; k + 1 < columns && k < c; ++k) d /= 12;
        v[c] = c + 1 == columns ? num(i, 7) : num(d % 12, 2);
        break;
      }
    }
  }
  return v;
}

inline std::vector<cH_RowDataBase> make_rows(Shape shape, long n, unsigned columns) {
  std::vector<cH_RowDataBase> rows;
  rows.reserve(size_t(n));
  for (long i = 0; i < n; ++i) rows.push_back(cH_RowDataBase(new BenchRow(row_values(shape, i, columns))));
  return rows;
}

// GTK's own tree store of text columns holding the rows flat.
inline GtkTreeStore *gtk_store_of(const std::vector<std::vector<std::string>> &texts, unsigned columns) {
  std::vector<GType> types(columns, G_TYPE_STRING);
  std::vector<int> indexes;
  for (unsigned c = 0; c < columns; ++c) indexes.push_back(int(c));
  GtkTreeStore *store = gtk_tree_store_newv(int(columns), types.data());
  // Appending walks the whole sibling list in GTK 2; inserting at the front from the last row
  // on gives the same store at constant cost per row.
  std::vector<GValue> values(columns);
  for (auto row = texts.rbegin(); row != texts.rend(); ++row) {
    for (unsigned c = 0; c < columns; ++c) {
      values[c] = G_VALUE_INIT;
      g_value_init(&values[c], G_TYPE_STRING);
      g_value_set_static_string(&values[c], (*row)[c].c_str());
    }
    GtkTreeIter it;
    gtk_tree_store_insert_with_valuesv(store, &it, nullptr, 0, indexes.data(), values.data(), int(columns));
  }
  return store;
}

}  // namespace tree_bench

#endif
