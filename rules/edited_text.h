#ifndef NORVANE_RULES_EDITED_TEXT_H
#define NORVANE_RULES_EDITED_TEXT_H

// A stored text shown in an entry, which holds UTF-8 only: other programs of the line write names in
// their own code page. A save that changed nothing must give back the stored bytes, not the entry's.

#include <cstddef>
#include <string>

// What an entry shows of a stored text: one "?" per byte that is no UTF-8, and only the whole
// characters within the bytes an entry holds (entry_bytes): the toolkit drops the rest of a longer name.
constexpr std::size_t entry_bytes = 65534;
std::string shown_text(const std::string &stored);

// What to store from an entry that was filled with shown_text(stored): the stored bytes while the entry
// still shows exactly that, else what the entry holds.
std::string edited_text(const std::string &stored, const std::string &entry_text);

#endif
