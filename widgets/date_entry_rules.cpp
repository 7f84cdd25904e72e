/*
 * Puts into code the date field rules that need no widget, on top of the date and calendar week
 * classes: clamping the day, reading a typed year, and finding the date a week page stands for.
 */
#include "widgets/date_entry_rules.h"

#include "Misc/Kalenderwoche.h"

#include <glib.h>

#include <algorithm>

namespace date_entry {

int clamped_day(int day, int month, int year) { return std::min(day, Ardelnix::Datum::month_length(month, year)); }

double typed_year(const std::string &text, double lower, double upper) {
  const auto first = text.find_first_not_of(" \t");
  const auto last = text.find_last_not_of(" \t");
  const std::string digits = first == std::string::npos ? "" : text.substr(first, last - first + 1);
  double year;
  if (!digits.empty() && digits.size() <= 2 && std::all_of(digits.begin(), digits.end(), [](char c) { return g_ascii_isdigit(c); })) {
    const int y = std::stoi(digits);
    // For example, "24" gives 2024 and "85" gives 1985; "024" has three digits, so the fallback
    // reads it as 24 before clamping.
    year = y + (y < 70 ? 2000 : 1900);
  } else {
    // the spin button's own reading: the leading number in the "C" notation, whatever follows it
    year = g_ascii_strtod(text.c_str(), nullptr);
  }
  return std::clamp(year, lower, upper);
}

Ardelnix::Datum week_page_date(int week, int week_year) { return Ardelnix::Datum(Kalenderwoche(week, week_year)); }

}  // namespace date_entry
