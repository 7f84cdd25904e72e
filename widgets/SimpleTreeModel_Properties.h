#ifndef NORVANE_WIDGETS_SIMPLETREEMODEL_PROPERTIES_H
#define NORVANE_WIDGETS_SIMPLETREEMODEL_PROPERTIES_H

// What a list tells its tree store and view about its data columns: count, titles, alignment,
// kind, sizing, default visibility and the settings keys of its stored layout.

#include "widgets/RowDataBase.h"

#include <glibmm/ustring.h>
#include <sigc++/sigc++.h>

#include <string>
#include <vector>

// "All columns" wherever a column number is announced.
constexpr int invisible_column = -1;

class SimpleTreeModel_Properties : public sigc::trackable {
 public:
  virtual ~SimpleTreeModel_Properties() {}

  virtual unsigned Columns() const = 0;
  virtual const void *ValueData() const { return nullptr; }
  virtual Glib::ustring ColumnTitle(unsigned column) const = 0;
  virtual float ColumnAlignment(unsigned) const { return 0.0f; }
  virtual bool ColumnEditable(unsigned) const { return false; }
  virtual Handle<TreeRow> CreateSumRow(const Handle<TreeRow> &) const { return Handle<TreeRow>(); }
  // 1: a boolean column shown as a check box; anything else: text.
  virtual int ColumnKind(unsigned) const { return 0; }
  // An empty program key: the layout is neither stored nor restored.
  virtual std::string SettingsProgram() const { return std::string(); }
  virtual std::string SettingsName() const { return std::string(); }
  virtual bool ColumnResizable(unsigned) const { return true; }
  // The toolkit's sizing: 0 grow only, 1 automatic, 2 fixed.
  virtual int ColumnSizing(unsigned) const { return 1; }
  virtual int ColumnFixedWidth(unsigned) const { return 0; }
  virtual bool ColumnVisibleByDefault(unsigned) const { return true; }

  // The column whose properties changed, or invisible_column (as unsigned) for all.
  sigc::signal<void, unsigned> &signal_properties_changed() { return properties_changed; }

 private:
  sigc::signal<void, unsigned> properties_changed;
};

// The store's hold on its properties, with the setters of the ready-made Standard properties.
class SimpleTreeModel_Properties_Proxy {
 public:
  typedef Handle<TreeRow> (*sum_row_factory_t)(const Handle<TreeRow> &);

  // The properties a store makes for itself from a column count: every column a read-only text
  // column with an empty title.
  class Standard : public SimpleTreeModel_Properties {
   public:
    explicit Standard(unsigned columns);

    unsigned Columns() const override { return columns; }
    const void *ValueData() const override { return value_data; }
    // A column beyond the given titles has an empty title.
    Glib::ustring ColumnTitle(unsigned column) const override;
    float ColumnAlignment(unsigned column) const override { return alignments.at(column); }
    bool ColumnEditable(unsigned column) const override { return editable.at(column); }
    Handle<TreeRow> CreateSumRow(const Handle<TreeRow> &old) const override;
    int ColumnKind(unsigned column) const override { return kinds.at(column); }
    std::string SettingsProgram() const override { return settings_program; }
    std::string SettingsName() const override { return settings_name; }
    bool ColumnResizable(unsigned column) const override { return resizable.at(column); }

    void set_titles(const std::vector<std::string> &t) { titles = t; }
    const std::vector<std::string> &get_titles() const { return titles; }
    void set_title(unsigned idx, const std::string &t) { titles.at(idx) = t; }
    void set_alignment(const std::vector<float> &A);
    void set_resizable(const std::vector<bool> &R);
    void set_value_data(const void *p) { value_data = p; }
    void set_sum_row_factory(sum_row_factory_t f) { sum_row_factory = f; }

   private:
    unsigned columns;
    std::vector<std::string> titles;
    std::vector<bool> editable;
    std::vector<int> kinds;
    sum_row_factory_t sum_row_factory = nullptr;
    const void *value_data = nullptr;
    std::string settings_program;
    std::string settings_name;
    std::vector<float> alignments;
    std::vector<bool> resizable;
  };

  explicit SimpleTreeModel_Properties_Proxy(unsigned columns);
  SimpleTreeModel_Properties_Proxy(const SimpleTreeModel_Properties_Proxy &) = delete;
  SimpleTreeModel_Properties_Proxy &operator=(const SimpleTreeModel_Properties_Proxy &) = delete;
  virtual ~SimpleTreeModel_Properties_Proxy();

  SimpleTreeModel_Properties &Properties() const { return *props; }
  // Throws std::bad_cast when the properties are not a Standard.
  Standard &standard_properties();

  void set_title(unsigned idx, const std::string &title);
  void set_titles(const std::vector<std::string> &titles);
  void set_alignment(const std::vector<float> &R);
  void set_resizable(const std::vector<bool> &R);
  void set_value_data(const void *p);
  void set_sum_row_factory(sum_row_factory_t f);

  // A column's properties changed (invisible_column: all); views rebuild columns and menu.
  sigc::signal<void, const int &> &signal_column_changed() { return column_changed; }

 protected:
  void emit_column_changed(int column) { column_changed.emit(column); }
  // Installs p (deleting the old properties when they were ours) and forwards its change signal.
  void replace_properties(SimpleTreeModel_Properties &p, bool ours);

  SimpleTreeModel_Properties *props;
  bool props_are_ours;

 private:
  void on_properties_changed(unsigned column);

  sigc::signal<void, const int &> column_changed;
  sigc::connection props_connection;
};

#endif
