#ifndef NORVANE_WIDGETS_DATE_ENTRY_RULES_H
#define NORVANE_WIDGETS_DATE_ENTRY_RULES_H

// The rules of the date and week field that need no widget.

#include "Misc/Datum.h"

#include <string>

namespace date_entry {

// The day lowered to the length of its month, February's by the Gregorian leap years as the date class
// counts them, so a clamped day always makes a date the class accepts.
int clamped_day(int day, int month, int year);

// The value a year field takes from its typed text, kept within [lower, upper]. One or two digits
// are a year of this century or the last (0..69 -> 2000..2069, 70..99 -> 1970..1999): left to the
// field's own clamping, a typed "24" would silently become its lower bound. Other text is read as
// the spin button reads it (the leading number; 0 for none).
double typed_year(const std::string &text, double lower, double upper);

// The day the week page stands for: the Friday of that week. The week-year is completed as the
// calendar week completes it (1969 reads as 2069); throws Kalenderwoche::error for a week outside
// 1..53 or a year outside 1970..2100.
Ardelnix::Datum week_page_date(int week, int week_year);

}  // namespace date_entry

#endif
