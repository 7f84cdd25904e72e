#ifndef NORVANE_WIDGETS_EXPORT_COMMAND_RULES_H
#define NORVANE_WIDGETS_EXPORT_COMMAND_RULES_H

// What the two table export commands ask the save dialog for: the proposed name and the file type.

#include <string>

struct ExportFormat {
  const char *suffix;        // of the proposed name
  const char *extension;     // the dialog's default extension, never translated
  const char *filter_label;  // translated in "Ardelnix_Widgets"
  const char *pattern;
};

extern const ExportFormat csv_export_format;
extern const ExportFormat xls_export_format;

// The list's settings name, else the translated "Table"; behind "$HOME/" when HOME is set (empty
// too: then the root folder); then the suffix. home: the value of HOME, null when unset.
std::string export_default_name(const std::string &settings_name, const char *home, const ExportFormat &format);

// Whether an export command does anything with `selected_rows` rows of the view selected: only with
// exactly one; otherwise it returns at once and its menu item is insensitive.
bool export_possible(int selected_rows);

// The dialog's filter: the label, NUL, the pattern and three NULs.
std::string export_filter(const ExportFormat &format);

#endif
