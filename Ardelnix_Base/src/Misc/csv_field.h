#ifndef ARDELNIX_MISC_CSV_FIELD_H
#define ARDELNIX_MISC_CSV_FIELD_H

// A field of a CSV line as the files the program writes hold it: as it stands, or, when it holds the
// separator, a double quote, a carriage return or a line feed, in double quotes with its quotes
// doubled, so that a reader finds the field whole and the row's other fields under their titles.
// Files without such a field stay as they were before fields were quoted.

#include <string>

std::string csv_field(const std::string &text, char separator);

#endif
