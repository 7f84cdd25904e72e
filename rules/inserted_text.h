#ifndef NORVANE_RULES_INSERTED_TEXT_H
#define NORVANE_RULES_INSERTED_TEXT_H

// What an edit of a name field brought in: the name filters and cuts only that, so the part of a
// stored name the user did not touch keeps every byte.

#include <cstddef>
#include <string>

// `after` is `before` with [head, size - tail) of `after` put in place of what lay there: the
// longest common head and tail of the two, each ending at a character boundary of UTF-8 text.
struct InsertedText {
  std::size_t head = 0;
  std::size_t tail = 0;
};
InsertedText inserted_text(const std::string &before, const std::string &after);

// Whether the byte continues a UTF-8 character.
inline bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

#endif
