#ifndef ARDELNIX_MISC_ENTRYVALUEDATUM_H
#define ARDELNIX_MISC_ENTRYVALUEDATUM_H

// Calendar cells: a date, a month, a quarter and a calendar week. Their integer is -1 (the quarter's
// is year * 10000 + quarter). Cells with an invalid date show the empty text, are equal to one
// another and sort after every valid one.

#include "Misc/Datum.h"
#include "Misc/EntryValueBase.h"
#include "Misc/Kalenderwoche.h"

// "5 Mar 2024" (translated month name).
class EntryValueDatum : public EntryValueBase {
public:
  explicit EntryValueDatum(const Ardelnix::Datum &d) : date_(d) {}

  std::string text() const override;
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;
  int family() const override { return family_date; }

  const Ardelnix::Datum &date() const { return date_; }

private:
  Ardelnix::Datum date_;
};

// "March'26": the English month name, "'" and the last two digits of the year.
class EntryValueMonat : public EntryValueBase {
public:
  explicit EntryValueMonat(const Ardelnix::Datum &d) : date_(d) {}

  std::string text() const override;
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;
  int family() const override { return family_month; }

private:
  int key() const { return date_.year() * 10000 + date_.month(); }
  Ardelnix::Datum date_;
};

// "2.Q/2026".
class EntryValueQuartal : public EntryValueBase {
public:
  EntryValueQuartal(int quarter, int year) : quarter_(quarter), year_(year) {}

  std::string text() const override;
  int int_value() const override { return year_ * 10000 + quarter_; }
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;
  int family() const override { return family_quarter; }

private:
  int quarter_, year_;
};

// "7'26": the week without leading zero, "'" and the last two digits of the year; the empty text
// outside year 1970..2100 and week 1..53.
class EntryValueKalenderwoche : public EntryValueBase {
public:
  explicit EntryValueKalenderwoche(const Kalenderwoche &w) : value_(w.value()) {}
  // year * 100 + week, taken as it is
  explicit EntryValueKalenderwoche(int value) : value_(value) {}

  std::string text() const override;
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;
  int family() const override { return family_week; }

private:
  int value_;
};

#endif
