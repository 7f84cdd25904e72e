/*
 * Implements the Standard properties a store makes for itself and the proxy holding whichever
 * properties the store uses. The proxy re-emits the held properties' change signal as
 * column_changed with an int column. Its setters change the Standard properties and then emit
 * column_changed themselves, for one column or invisible_column for all. Replacing the properties
 * moves the connection to the new object and deletes the old one only when it was owned.
 */
#include "widgets/SimpleTreeModel_Properties.h"

#include "Misc/Check.h"

#include <typeinfo>

SimpleTreeModel_Properties_Proxy::Standard::Standard(unsigned n)
    : columns(n), titles(n), editable(n, false), kinds(n, 0), alignments(n, 0.0f), resizable(n, true) {}

Glib::ustring SimpleTreeModel_Properties_Proxy::Standard::ColumnTitle(unsigned column) const {
  // A list may hand set_titles fewer titles than it has columns.
  return column < titles.size() ? Glib::ustring(titles[column]) : Glib::ustring();
}

Handle<TreeRow> SimpleTreeModel_Properties_Proxy::Standard::CreateSumRow(const Handle<TreeRow> &old) const {
  // Without a factory the handle is empty, so no sum rows are made.
  return sum_row_factory ? sum_row_factory(old) : Handle<TreeRow>();
}

void SimpleTreeModel_Properties_Proxy::Standard::set_alignment(const std::vector<float> &A) {
  // The vector must hold exactly one entry per column.
  ADN_CHECK(A.size()==Columns());
  alignments = A;
}

void SimpleTreeModel_Properties_Proxy::Standard::set_resizable(const std::vector<bool> &R) {
  ADN_CHECK(R.size()==Columns());
  resizable = R;
}

SimpleTreeModel_Properties_Proxy::SimpleTreeModel_Properties_Proxy(unsigned columns)
    : props(new Standard(columns)), props_are_ours(true) {
  // Changes made directly on the properties thus reach the views as column_changed.
  props_connection = props->signal_properties_changed().connect(
      sigc::mem_fun(*this, &SimpleTreeModel_Properties_Proxy::on_properties_changed));
}

SimpleTreeModel_Properties_Proxy::~SimpleTreeModel_Properties_Proxy() {
  props_connection.disconnect();
  if (props_are_ours) delete props;
}

void SimpleTreeModel_Properties_Proxy::on_properties_changed(unsigned column) {
  // An all-columns announcement sent as unsigned comes back as invisible_column after the
  // conversion.
  int c = int(column);
  column_changed.emit(c);
}

void SimpleTreeModel_Properties_Proxy::replace_properties(SimpleTreeModel_Properties &p, bool ours) {
  // The new properties must describe the same number of columns as the old ones.
  ADN_CHECK(p.Columns()==props->Columns());
  props_connection.disconnect();
  // Reinstalling the object already held must not delete it.
  if (props_are_ours && props != &p) delete props;
  props = &p;
  props_are_ours = ours;
  props_connection = props->signal_properties_changed().connect(
      sigc::mem_fun(*this, &SimpleTreeModel_Properties_Proxy::on_properties_changed));
}

SimpleTreeModel_Properties_Proxy::Standard &SimpleTreeModel_Properties_Proxy::standard_properties() {
  return dynamic_cast<Standard &>(*props);
}

void SimpleTreeModel_Properties_Proxy::set_title(unsigned idx, const std::string &title) {
  ADN_CHECK(idx<Properties().Columns());
  // standard_properties throws when foreign properties are installed, so every setter below fails
  // for them.
  standard_properties().set_title(idx, title);
  int c = int(idx);
  column_changed.emit(c);
}

void SimpleTreeModel_Properties_Proxy::set_titles(const std::vector<std::string> &titles) {
  // No size check: a shorter title list is allowed, and the missing titles read as empty.
  standard_properties().set_titles(titles);
  column_changed.emit(invisible_column);
}

void SimpleTreeModel_Properties_Proxy::set_alignment(const std::vector<float> &R) {
  ADN_CHECK(R.size()==Properties().Columns());
  standard_properties().set_alignment(R);
  column_changed.emit(invisible_column);
}

void SimpleTreeModel_Properties_Proxy::set_resizable(const std::vector<bool> &R) {
  ADN_CHECK(R.size()==Properties().Columns());
  standard_properties().set_resizable(R);
  column_changed.emit(invisible_column);
}

// Neither value data nor the sum-row factory announces a column change.
void SimpleTreeModel_Properties_Proxy::set_value_data(const void *p) { standard_properties().set_value_data(p); }

void SimpleTreeModel_Properties_Proxy::set_sum_row_factory(sum_row_factory_t f) {
  standard_properties().set_sum_row_factory(f);
}
