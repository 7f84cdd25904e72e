// Date and timestamp texts come from database columns: every parser must answer any text with a
// value or its own exceptions, and what it accepts must print again.
#include "Misc/Datum.h"
#include "Zeitpunkt_new.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  try {
    const Ardelnix::Datum d = Ardelnix::Datum::from_sql_text(text.c_str());
    if (d.is_valid()) (void)d.iso_text();
  } catch (const Ardelnix::Datumsfehler &) {
  } catch (const Ardelnix::Datum::Formatfehler &) {
  }
  try {
    (void)Ardelnix::Datum::from_text(text.c_str());
  } catch (const Ardelnix::Datumsfehler &) {
  } catch (const Ardelnix::Datum::Formatfehler &) {
  }
  try {
    const Zeitpunkt_new t(text.c_str());
    std::ostringstream o;
    o << t << t.sql_text();
  } catch (const Ardelnix::Datumsfehler &) {
  } catch (const Ardelnix::Datum::Formatfehler &) {
  }
  (void)Ardelnix::read_digit_field(text.c_str(), 8);
  return 0;
}
