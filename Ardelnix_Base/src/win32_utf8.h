#ifndef ARDELNIX_WIN32_UTF8_H
#define ARDELNIX_WIN32_UTF8_H

#include <cstdio>
#include <string>

// Conversions between UTF-8 and UTF-16 over the whole text (embedded zeros included). Malformed
// input is replaced by U+FFFD, never rejected. The result is complete, whatever its length.
std::u16string utf8_to_utf16(const std::string &text);
std::string utf16_to_utf8(const std::u16string &text);

// What a list, an export or a file shows where it cannot show what is stored: a byte that is no
// UTF-8, a number beyond what its cell holds. One sign, never another ordinary value.
constexpr char unshown_sign[] = "?";

// The text with each byte that is not part of a valid UTF-8 character (a stray or cut sequence, an
// overlong form, a surrogate) replaced by one unshown_sign; everything else is kept as it is.
std::string valid_utf8(const std::string &text);

// The first `characters` characters of a UTF-8 text (all of it when shorter), and the text without
// its last character; a character is a lead byte with its continuation bytes.
std::string utf8_prefix(const std::string &text, size_t characters);
void utf8_drop_last(std::string &text);

// Paths are UTF-8 on this system: these are access(2) (mode 0 exists, 2 write, 4 read, 6 both;
// 0 or -1) and fopen(3) (null on failure, errno set). A "w" mode opens through open_regular_file
// (Misc/created_file.h): anything at the path that is no regular file is refused at once (ENXIO, or
// EISDIR for a folder); an "a" or "+" mode is refused (EINVAL).
int access_utf8(const std::string &path, int mode);
FILE *fopen_utf8(const std::string &path, const std::string &mode);

// Binds text domain "Ardelnix_Base" to the locale directory with codeset UTF-8; a null directory
// takes the system's default locale directory.
void bind_base_catalog(const char *directory);

#endif
