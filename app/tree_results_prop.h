#ifndef NORVANE_APP_TREE_RESULTS_PROP_H
#define NORVANE_APP_TREE_RESULTS_PROP_H

// The results list's columns (the 18 of DataRow): titles, right-aligned numbers, the id hidden until
// the user shows it, and the layout kept for every user under "corvanteril"/"fastener_data_list".

#include "widgets/SimpleTreeModel_Properties.h"

class tree_results_prop : public SimpleTreeModel_Properties {
 public:
  unsigned Columns() const override;
  // Translated; "?" beyond the last column.
  Glib::ustring ColumnTitle(unsigned column) const override;
  float ColumnAlignment(unsigned column) const override;
  std::string SettingsProgram() const override { return "corvanteril"; }
  std::string SettingsName() const override { return "fastener_data_list"; }
  bool ColumnVisibleByDefault(unsigned column) const override { return column != 0; }
};

#endif
