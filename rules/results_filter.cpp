/*
 * Guards the read of one date filter field. The null date and a valid date pass through, while an
 * invalid date or an exception is logged under the field's name and becomes the null date.
 */
#include "rules/results_filter.h"

#include "Misc/program_output.h"

#include <exception>

Ardelnix::Datum readable_bound(const std::function<Ardelnix::Datum()> &read, const std::string &field) {
  try {
    const Ardelnix::Datum date = read();
    if (date.is_null() || date.is_valid()) return date;
    program_line(repeat_stream::error) << "results filter: " << field << " is no valid date, not used";
  } catch (const std::exception &e) {
    program_line(repeat_stream::error, "results filter: " + field + " cannot be read")
        << "results filter: " << field << " cannot be read (" << e.what() << "), not used";
  }
  return Ardelnix::Datum();
}
