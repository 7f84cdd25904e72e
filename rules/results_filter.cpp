#include "rules/results_filter.h"

#include <exception>
#include <iostream>

Ardelnix::Datum readable_bound(const std::function<Ardelnix::Datum()> &read, const std::string &field) {
  try {
    const Ardelnix::Datum date = read();
    if (date.is_null() || date.is_valid()) return date;
    std::cerr << "results filter: " << field << " is no valid date, not used\n";
  } catch (const std::exception &e) {
    std::cerr << "results filter: " << field << " cannot be read (" << e.what() << "), not used\n";
  }
  return Ardelnix::Datum();
}
