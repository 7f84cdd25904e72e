#ifndef ARDELNIX_MISC_ENTRYVALUETIMESTAMP_H
#define ARDELNIX_MISC_ENTRYVALUETIMESTAMP_H

#include "Misc/EntryValueBase.h"
#include "Zeitpunkt_new.h"

// A point-in-time cell in the display form ("5.3.2024 9:05:07 +1"); the empty text for an invalid
// date. Invalid dates are equal to one another and sort after every valid one.
class EntryValueTimeStamp : public EntryValueBase {
public:
  explicit EntryValueTimeStamp(const Zeitpunkt_new &t) : time_(t) {}

  std::string text() const override;
  bool operator==(const EntryValueBase &b) const override;
  bool operator<(const EntryValueBase &b) const override;
  int family() const override { return family_timestamp; }

  const Zeitpunkt_new &timestamp() const { return time_; }

private:
  Zeitpunkt_new time_;
};

#endif
