/*
 * Formats into a fixed buffer and, when the text is cut, moves the cut back before any partial
 * UTF-8 sequence.
 */
#include "Misc/text_buffer.h"

#include <cstdarg>
#include <cstdio>

void format_into(char *buf, int size, const char *format, ...) {
  if (!buf || size < 1) return;
  va_list ap;
  va_start(ap, format);
  const int n = std::vsnprintf(buf, size_t(size), format, ap);
  va_end(ap);
  if (n < size) return;
  // cut: drop a partial multi-byte character at the end
  int end = size - 1;
  int i = end;
  while (i > 0 && (static_cast<unsigned char>(buf[i - 1]) & 0xC0) == 0x80) --i;
  if (i > 0 && (static_cast<unsigned char>(buf[i - 1]) & 0x80)) {
    const unsigned char lead = static_cast<unsigned char>(buf[i - 1]);
    const int len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Example: size 5 keeps 4 bytes. A 3-byte lead at index 2 has only 2 of them, so end drops to
    // 2.
    if (end - (i - 1) < len) end = i - 1;
  }
  buf[end] = '\0';
}
