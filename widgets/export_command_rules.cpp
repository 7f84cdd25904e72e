/*
 * Defines the CSV and XLS export formats, and builds the default name and the filter that the
 * export commands give the save dialog.
 */
#include "widgets/export_command_rules.h"

#include "widgets/widgets_i18n.h"

const ExportFormat csv_export_format = {".csv", "csv", WN_("CSV files (*.csv)"), "*.csv"};
const ExportFormat xls_export_format = {".xls", "xls", WN_("Excel tables (*.xls)"), "*.xls"};

std::string export_default_name(const std::string &settings_name, const char *home, const ExportFormat &format) {
  std::string name = settings_name.empty() ? std::string(widgets_tr("Table")) : settings_name;
  if (home) name = std::string(home) + "/" + name;
  return name + format.suffix;
}

bool export_possible(int selected_rows) { return selected_rows == 1; }

std::string export_filter(const ExportFormat &format) {
  // Appending char and string NULs keeps them inside the std::string: with the label L this gives
  // L, NUL, "*.csv", NUL, NUL, NUL.
  return std::string(widgets_tr(format.filter_label)) + '\0' + format.pattern + std::string(3, '\0');
}
