/*
 * Exports the tree's shown columns to an xls or csv file that the user picks. export_xls and
 * export_csv give run_export a writer, which the file request calls with the chosen path. Each
 * writer puts a header of titles first. It then passes the rows from export_start_rows to
 * walk_export_rows, which feeds them to a format-specific line sink. The line counter goes by
 * reference through the whole walk.
 */
#include "widgets/SimpleTree.h"

#include "widgets/WinFileReq.h"
#include "widgets/csv_table_format.h"
#include "widgets/export_file.h"
#include "widgets/widgets_i18n.h"
#include "widgets/xls/ExcelBook.h"
#include "widgets/xls_table_format.h"

#include "Misc/program_output.h"
#include "win32_utf8.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>

void SimpleTree::export_xls() { run_export(xls_export_format, sigc::mem_fun(*this, &SimpleTree::write_xls)); }

void SimpleTree::export_csv() { run_export(csv_export_format, sigc::mem_fun(*this, &SimpleTree::write_csv)); }

void SimpleTree::run_export(const ExportFormat &format, const sigc::slot<void, const std::string &> &writer) {
  if (!export_possible(get_selection()->count_selected_rows())) return;
  FileRequest request;
  request.completion = writer;
  // getenv gives null when HOME is unset, and export_default_name receives that as it is.
  request.default_name = export_default_name(store->Properties().SettingsName(), std::getenv("HOME"), format);
  request.filter = export_filter(format);
  request.extension = format.extension;
  request.title = widgets_tr("Export table");
  // A save dialog; a cancel ends silently.
  request.open = false;
  request.parent = owner_window();
  request.report_cancel = false;
  run_file_request(request);
}

Gtk::Window *SimpleTree::owner_window() {
  Gtk::Container *top = get_toplevel();
  // Only a real top-level window parents the dialogs; a widget not yet placed in a window yields
  // null.
  return top && top->get_is_toplevel() ? dynamic_cast<Gtk::Window *>(top) : nullptr;
}

std::vector<std::string> SimpleTree::export_titles() const {
  std::vector<std::string> titles;
  for (unsigned i = 0; i < store->get_shown_columns(); ++i) titles.push_back(store->header_text(i));
  return titles;
}

std::optional<Gtk::TreeNodeChildren> SimpleTree::export_start_rows() const {
  // Multiple selection exports every top-level row. Otherwise only the children of exactly one
  // selected row are exported, and nothing is when none or several rows are selected or the path
  // no longer resolves.
  if (get_selection()->get_mode() == Gtk::SELECTION_MULTIPLE) return store->children();
  const Gtk::TreeSelection::ListHandle_Path selected = get_selection()->get_selected_rows();
  if (selected.size() != 1) return std::nullopt;
  const Gtk::TreeModel::iterator row = store->get_iter(*selected.begin());
  if (!row) return std::nullopt;
  return Gtk::TreeNodeChildren(row->children());
}

void SimpleTree::walk_export_rows(TableLineSink &sink, int &line, const Gtk::TreeNodeChildren &rows) {
  // Top-level rows start from the root and an empty path. Rows under a parent start from that
  // parent's node and view path, so the node paths given to the expanded check are full view
  // paths.
  const SimpleTreeGrouping::Node *parent = &store->get_root();
  SimpleTreeGrouping::NodePath path;
  if (const GtkTreeIter *parent_iter = rows.get_parent_gobject()) {
    const Gtk::TreeModel::iterator parent_row(store->Gtk::TreeModel::gobj(), parent_iter);
    parent = &store->iterconv(parent_row)->second;
    const Gtk::TreeModel::Path parent_path = store->get_path(parent_row);
    path.assign(parent_path.begin(), parent_path.end());
  }
  TableWalk walk;
  const SimpleTreeGrouping::sequence_t &sequence = store->get_sequence();
  // Only the shown columns, taken from the front of the sequence, are exported.
  walk.columns.assign(sequence.begin(), sequence.begin() + store->get_shown_columns());
  walk.value_data = store->Properties().ValueData();
  // The walk asks the view whether a node's row is expanded; the node path is copied index by
  // index into a view path.
  walk.expanded = [this](const SimpleTreeGrouping::NodePath &node) {
    Gtk::TreeModel::Path view_path;
    for (int i : node) view_path.push_back(i);
    return row_expanded(view_path);
  };
  walk_table_rows(*parent, path, line, walk, sink);
}

void SimpleTree::write_csv(const std::string &utf8path) {
  ExportFile file(utf8path, owner_window());
  if (!file.is_open()) return;
  file.stream() << csv_header_line(export_titles());
  int line = 1;
  if (const std::optional<Gtk::TreeNodeChildren> start = export_start_rows()) write_csv_rows(file.stream(), line, *start);
  file.finish();
}

void SimpleTree::write_csv_rows(std::ostream &os, int &line, const Gtk::TreeNodeChildren &rows) {
  CsvLineSink sink(os);
  walk_export_rows(sink, line, rows);
}

void SimpleTree::write_xls(const std::string &utf8path) {
  Gtk::Window *owner = owner_window();
  const std::vector<std::string> titles = export_titles();
  // A table the sheet cannot hold is refused before anything is written: a file already at the
  // path keeps its bytes.
  if (!xls_table_fits(titles.size(), 0)) {
    report_xls_too_large(utf8path, owner);
    return;
  }
  YExcel::ExcelBook book;
  book.new_book(1);
  const std::string name = store->Properties().SettingsName();
  // An empty settings name gives the translated word for table as the sheet name; a name the book
  // refuses is reported as EINVAL.
  if (!book.rename_sheet(0, utf8_to_utf16(name.empty() ? std::string(widgets_tr("Table")) : name).c_str())) {
    report_export_failure(utf8path, EINVAL, owner);
    return;
  }
  YExcel::ExcelSheet &sheet = *book.sheet(0);
  write_xls_header(sheet, titles);
  int line = 1;
  if (const std::optional<Gtk::TreeNodeChildren> start = export_start_rows()) write_xls_rows(sheet, line, *start);
  // This is checked again with line - 1 as the row count. When it fails, nothing is saved, so a
  // file already at the path keeps its bytes.
  if (!xls_table_fits(titles.size(), line - 1)) {
    report_xls_too_large(utf8path, owner);
    return;
  }
  // The book's own error code is reported when saving fails.
  if (!book.save_as(utf8path.c_str())) report_export_failure(utf8path, book.save_error(), owner);
}

void SimpleTree::write_xls_rows(YExcel::ExcelSheet &sheet, int &line, const Gtk::TreeNodeChildren &rows) {
  XlsLineSink sink(sheet, program_stream(repeat_stream::output, "xls word"));
  walk_export_rows(sink, line, rows);
}
