#ifndef ARDELNIX_MISC_TEXT_BUFFER_H
#define ARDELNIX_MISC_TEXT_BUFFER_H

// printf into a caller's buffer of the given size: a longer text is cut, never in the middle of a
// UTF-8 sequence, and always terminated. A size below 1 writes nothing.
void format_into(char *buf, int size, const char *format, ...) __attribute__((format(printf, 3, 4)));

#endif
