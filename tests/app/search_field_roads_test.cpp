// Every read of a search field's value, found in the sources rather than listed by hand, asks the
// one check that the field shows the chosen row's text (shows_choice): the value of a field whose
// text was typed, edited or found by no row or by several is none, so no action runs on a row the
// field no longer shows. A new accessor of the value that skips the check, or a window that reads
// the rows' value column itself, fails here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/search_field_scan.h"

namespace {

using search_scan::Scan;
using search_scan::SourceFile;
using source_scan::without_comments;

std::vector<std::string> names_of(const Scan &s) {
  std::vector<std::string> names;
  for (const search_scan::SearchField &f : s.fields) names.push_back(f.name() + " " + f.type);
  return names;
}

std::vector<std::string> accessors_of(const Scan &s) {
  std::vector<std::string> names;
  for (const search_scan::Accessor &a : s.accessors) names.push_back(a.owner + "::" + a.name + (a.guarded ? "" : " unguarded"));
  return names;
}

std::vector<std::string> unguarded_reads(const Scan &s) {
  std::vector<std::string> reads;
  for (const search_scan::ValueRead &r : s.reads)
    if (!r.guarded) reads.push_back(r.where + " " + r.field + " " + r.accessor);
  return reads;
}

// A search combo and a chooser as the program builds them, each with an accessor that forgets the
// check, and a window that reads through them and around them.
const SourceFile combo_h{"widgets/SearchComboContent3.h", R"(
namespace Gtk {
class SearchCombo3 : public Gtk::HBox {
 public:
  bool shows_choice() const { return shown && text == chosen_text; }
 private:
  bool shown = false;
};
}
template <class T>
class SearchComboContent3 : public Gtk::SearchCombo3 {
 public:
  struct Columns : public Gtk::TreeModelColumnRecord { Gtk::TreeModelColumn<T> value; };
  static const Columns cols_t;
  void show_value(const std::string &text, const T &value) { current = value; put_text(text); }
  T current_value() const { return shows_choice() ? current : T(); }
  const T &raw_value() const { return current; }
  bool select_value(T value) { return choose_listed(value); }
 protected:
  bool on_match_selected(const Gtk::TreeModel::iterator &row) override {
    current = row->get_value(cols_t.value);
    return true;
  }
 private:
  bool choose_listed(const T &value) { return false; }
  T current = T();
};
)"};
const SourceFile chooser_h{"app/Chooser.h", R"(
class Chooser_glade : public Gtk::HBox {
 protected:
  std::unique_ptr<SearchComboContent3<int64_t>> combo;
};
class Chooser : public Chooser_glade {
 public:
  Record get_value() const { return value.id && combo->current_value() == value.id ? value : Record(); }
  bool has_value() const { return get_value().id != 0; }
  Record stored() const { return value; }
  SearchComboContent3<int64_t> &get_combo() { return *combo; }
  std::string entry_text() const { return combo->entry_text(); }
 protected:
  void on_combo_activate();
 private:
  Record value;
};
)"};
const SourceFile chooser_cpp{"app/Chooser.cpp", R"(
void Chooser::on_combo_activate() {
  value = Record(combo->entry_text(), combo->current_value());
}
)"};
const SourceFile form{"app/form.cpp", R"(
class form_glade : public Gtk::HBox {
 public:
  std::unique_ptr<SearchComboContent3<std::string>> type_combo;
  Chooser *cell_chooser;
  Gtk::SpinButton *torque_spin;
  std::vector<SearchComboContent3<int> *> not_a_member() { return {}; }
};
void form::on_save_clicked() {
  store(type_combo->current_value(), cell_chooser->get_value(), torque_spin->get_value());
  store(type_combo->raw_value(), cell_chooser->stored(), cell_chooser->get_combo().current_value());
  // type_combo->raw_value() in a comment is no read, nor a name: cell_chooser->stored()
  store(row->get_value(SearchComboContent3<int>::cols_t.value), type_combo->entry_text());
}
)"};

TEST(SearchFieldRoads, TheScanFindsFieldsAccessorsAndReadsThatPassTheCheckBy) {
  std::vector<SourceFile> app = {chooser_h, chooser_cpp, form};
  for (SourceFile &f : app) f.code = without_comments(f.code);
  const Scan s = search_scan::scan({combo_h}, app);
  // The chooser's own combo is no field of a window: it is read through the chooser.
  EXPECT_EQ(names_of(s), (std::vector<std::string>{"form_glade::cell_chooser Chooser",
                                                   "form_glade::type_combo SearchComboContent3"}));
  EXPECT_EQ(accessors_of(s), (std::vector<std::string>{"SearchComboContent3::current_value",
                                                       "SearchComboContent3::raw_value unguarded",
                                                       "Chooser::get_value", "Chooser::has_value",
                                                       "Chooser::stored unguarded"}));
  EXPECT_EQ(unguarded_reads(s), (std::vector<std::string>{"app/form.cpp:11 type_combo raw_value",
                                                          "app/form.cpp:11 cell_chooser stored",
                                                          "app/form.cpp:13  the value column"}));
  // The chooser's own two, the window's three through the check and three around it.
  EXPECT_EQ(s.reads.size(), 8u);
}

TEST(SearchFieldRoads, EveryReadOfASearchFieldsValueAsksWhetherItShowsTheChosenRow) {
  const Scan s = search_scan::scan_sources();
  // What the windows hold today, for a reader of a failure: the slot's two, the dialog's, the setup
  // page's seven.
  EXPECT_GE(s.fields.size(), 10u) << testing::PrintToString(names_of(s));
  EXPECT_GE(s.accessors.size(), 3u) << testing::PrintToString(accessors_of(s));
  EXPECT_GE(s.reads.size(), 20u);
  for (const search_scan::Accessor &a : s.accessors)
    EXPECT_TRUE(a.guarded) << a.where << ": " << a.owner << "::" << a.name << " hands out the value unchecked";
  EXPECT_EQ(unguarded_reads(s), std::vector<std::string>{});
}

}  // namespace
