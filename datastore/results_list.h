#ifndef NORVANE_DATASTORE_RESULTS_LIST_H
#define NORVANE_DATASTORE_RESULTS_LIST_H

// The stored joint results as the results list shows them: read back into JointResultRecord with
// their fastener and sequence, filtered by wrench and local date, and deleted as the list showed them.

#include "Misc/Datum.h"
#include "datastore/listed_row.h"
#include "records/JointResultRecord.h"

#include <cstdint>
#include <functional>
#include <vector>

// The list's statement. Inner joins: a result whose fastener or sequence row is gone is not listed.
extern const char results_list_query[];

// Inclusive local-date bounds; a null (or otherwise invalid) date is no bound.
struct ResultDates {
  Ardelnix::Datum from, to;
};

// Every result of the wrench `serno` (0: of every wrench) dated within `dates`, rebuilt with its
// fastener setting, the in-tolerance verdict and the trimmed assembly object. `each_row` (when
// given) runs once per row read, before the date filter. NULL cells give 0 or the empty text.
// Throws SQLerror_sqlite.
std::vector<JointResultRecord> load_results(uint32_t serno, const ResultDates &dates,
                                            const std::function<void()> &each_row = nullptr);

// The same rows handed one by one to `take`, which may keep them: no list of records in between.
void for_each_result(uint32_t serno, const ResultDates &dates, const std::function<void(JointResultRecord &&)> &take,
                     const std::function<void()> &each_row = nullptr);

// Compiles the list's statement without reading a row: a table the list cannot read is found as a
// fill would find it, at the cost of no scan. Throws SQLerror_sqlite.
void check_results_query();

// Removes the results a list showed as `listed`, all or none, in one exclusive transaction: none when
// one of them is gone or reads otherwise now with the list's statement (its serial, time, values,
// fastener, sequence or assembly object), as another copy of the program reuses freed ids.
// Throws SQLerror_sqlite, having removed none.
StoredRow delete_listed_results(const std::vector<JointResultRecord> &listed);

#endif
