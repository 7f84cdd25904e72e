#ifndef NORVANE_DATASTORE_WRENCH_DEVICES_H
#define NORVANE_DATASTORE_WRENCH_DEVICES_H

// Every wrench that ever connected has a row in `devices` of the main database, with the name it
// reports as its type.

#include <cstdint>
#include <string>

// Records the wrench: a new serial gets a row, a known one without a type (empty or blanks only)
// gets `name`. True only for a serial not seen before. Database errors are thrown.
bool record_wrench(uint32_t serial, const std::string &name);

#endif
