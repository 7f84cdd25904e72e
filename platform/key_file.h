#ifndef NORVANE_PLATFORM_KEY_FILE_H
#define NORVANE_PLATFORM_KEY_FILE_H

// One value of a desktop-style key file, read the way GLib's key files are written:
//   # comment
//   [Group]
//   key = value with \s \n \t \r \\ escapes
// Leading blanks of a line and blanks around "=" do not count (blanks at the end of a value do); a
// later key of the same group and name overrides an earlier one. The reader is strict, because a
// half-understood system setting must not point the program at a wrong file: a line of any other
// form, a key before the first group, a NUL byte or an unknown escape makes the value unreadable;
// unreadable and missing both give "".

#include <string>

std::string key_file_value(const std::string &text, const std::string &group, const std::string &key);

// The same for a file; a file that cannot be read gives "".
std::string key_file_value_of(const std::string &path, const std::string &group, const std::string &key);

#endif
