#ifndef NORVANE_WIDGETS_ROWDATABASE_EASY_H
#define NORVANE_WIDGETS_ROWDATABASE_EASY_H

// A ready-made row of up to eight members, member i belonging to data column i. A member type is
// int, std::string or EntryValue_easy::nil (a column the row does not have).
//
//   cH_RowDataBase r(new RowDataBase_easy<int, std::string, int>(7, "M8 flange", 3));
//   static_cast<const RowDataBase_easy<int, std::string, int> &>(*r).member<0>() == 7

#include "widgets/RowDataBase.h"

#include "Misc/EntryValueIntString.h"
#include "Misc/EntryValue_easy.h"

#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

template <class T0 = EntryValue_easy::nil, class T1 = EntryValue_easy::nil, class T2 = EntryValue_easy::nil,
          class T3 = EntryValue_easy::nil, class T4 = EntryValue_easy::nil, class T5 = EntryValue_easy::nil,
          class T6 = EntryValue_easy::nil, class T7 = EntryValue_easy::nil>
class RowDataBase_easy : public RowDataBase {
 public:
  typedef std::tuple<T0, T1, T2, T3, T4, T5, T6, T7> members_t;
  static constexpr unsigned member_count = 8;

  RowDataBase_easy(const T0 &a0 = T0(), const T1 &a1 = T1(), const T2 &a2 = T2(), const T3 &a3 = T3(),
                   const T4 &a4 = T4(), const T5 &a5 = T5(), const T6 &a6 = T6(), const T7 &a7 = T7())
      : members(a0, a1, a2, a3, a4, a5, a6, a7) {}

  template <std::size_t I> const typename std::tuple_element<I, members_t>::type &member() const {
    return std::get<I>(members);
  }

  // An integer member gives its number, a text member its text, a nil member or a column above 7 the
  // empty cell.
  cH_EntryValueBase column_value(unsigned column, const void *) const override {
    return visit(column, [](const auto &m) { return cell(m); }, cH_EntryValueBase());
  }

  // int members take atoi of the text; an empty text is refused (false, member unchanged).
  bool set_from_text(unsigned column, const void *, const Glib::ustring &text) const override {
    try {
      return visit(column, [&text](auto &m) {
        EntryValue_easy::from_text(text.raw(), m);
        return true;
      }, false);
    } catch (const std::exception &) {
      return false;
    }
  }

 private:
  static cH_EntryValueBase cell(int v) { return cH_EntryValueBase(new EntryValueIntString(v)); }
  static cH_EntryValueBase cell(std::int64_t v) { return cH_EntryValueBase(new EntryValueIntString(v)); }
  static cH_EntryValueBase cell(const std::string &v) { return cH_EntryValueBase(new EntryValueIntString(v)); }
  static cH_EntryValueBase cell(const EntryValue_easy::nil &) { return cH_EntryValueBase(); }

  // f applied to member `column`; `otherwise` for a column above 7.
  template <class F, class R> R visit(unsigned column, F f, R otherwise) const {
    return visit_from<0>(column, f, otherwise);
  }
  template <std::size_t I, class F, class R> R visit_from(unsigned column, F &f, R otherwise) const {
    if constexpr (I == member_count) {
      return otherwise;
    } else {
      if (column == I) return f(std::get<I>(members));
      return visit_from<I + 1>(column, f, otherwise);
    }
  }

  // Edits reach rows through const handles and change them in place.
  mutable members_t members;
};

#endif
