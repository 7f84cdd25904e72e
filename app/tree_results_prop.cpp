/*
 * Supplies the results list's column titles and alignment to the shared tree model properties.
 * Titles are marked for translation in a table indexed by column and translated only when asked
 * for.
 */
#include "app/tree_results_prop.h"

#include "Hooks/i18n.h"
#include "app/DataRow.h"

namespace {
const char *const titles[DataRow::columns] = {
    N_("Export"),           N_("ID"),
    N_("Assembly\nObject"), N_("S/N"),
    N_("direct/edited"),    N_("Sequence\nName"),
    N_("Setting\nName"),    N_("Target\nTorque"),
    N_("Torque"),           N_("Tolerance\nTorque"),
    N_("Target\nAngle"),    N_("Angle"),
    N_("Tolerance\nAngle"), N_("Preload\nTorque"),
    N_("Measurement\nUnit"), N_("Measurement\nMethod"),
    N_("Time"),             N_("Result"),
};
}  // namespace

unsigned tree_results_prop::Columns() const { return DataRow::columns; }

Glib::ustring tree_results_prop::ColumnTitle(unsigned column) const {
  return column < DataRow::columns ? norvane_tr(titles[column]) : "?";
}

float tree_results_prop::ColumnAlignment(unsigned column) const {
  switch (column) {
    // The numeric measurement columns (target torque, torque, target angle, angle and preload
    // torque) align right. The tolerance columns and every text column align left.
    case 7: case 8: case 10: case 11: case 13: return 1.0f;
    default: return 0.0f;
  }
}
