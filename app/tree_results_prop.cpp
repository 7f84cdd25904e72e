#include "app/tree_results_prop.h"

#include "Hooks/i18n.h"
#include "app/DataRow.h"

namespace {
const char *const titles[DataRow::columns] = {
    "Export",          "ID",
    "Assembly\nObject", "S/N",
    "direct/edited",   "Sequence\nName",
    "Setting\nName",   "Target\nTorque",
    "Torque",          "Tolerance\nTorque",
    "Target\nAngle",   "Angle",
    "Tolerance\nAngle", "Preload\nTorque",
    "Measurement\nUnit", "Measurement\nMethod",
    "Time",            "Result",
};
}  // namespace

unsigned tree_results_prop::Columns() const { return DataRow::columns; }

Glib::ustring tree_results_prop::ColumnTitle(unsigned column) const {
  return column < DataRow::columns ? norvane_tr(titles[column]) : "?";
}

float tree_results_prop::ColumnAlignment(unsigned column) const {
  switch (column) {
    case 7: case 8: case 10: case 11: case 13: return 1.0f;
    default: return 0.0f;
  }
}
