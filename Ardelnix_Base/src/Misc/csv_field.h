#ifndef ARDELNIX_MISC_CSV_FIELD_H
#define ARDELNIX_MISC_CSV_FIELD_H

// A field of a CSV line as the files the program writes hold it: when it holds the separator, a double
// quote, a carriage return or a line feed, in double quotes with its quotes doubled, so that a reader
// finds it whole and the row's other fields under their titles; else as it stands, the form the files
// users keep have.

#include <string>

std::string csv_field(const std::string &text, char separator);

#endif
