#ifndef ARDELNIX_MISC_TEXTCOMPOSITION_H
#define ARDELNIX_MISC_TEXTCOMPOSITION_H

// Messages from translatable formats with numbered placeholders:
//   TextComposition("%2 before %1").arg(a).arg(b).str()
// "%%" is a percent sign, "%" with digits is a placeholder (%10 is the tenth argument), any other
// "%" stays as it is. An argument whose text is empty fills nothing and does not use up a number;
// placeholders without an argument disappear, extra arguments are dropped. A format can only
// insert arguments, so formats from catalogs are safe.

#include <list>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>

class TextComposition {
  std::ostringstream os_;  // classic locale: numbers are never grouped
  int arg_no_;
  std::list<std::string> output_;
  // placeholder number -> the literal piece in front of it
  std::multimap<int, std::list<std::string>::iterator> specs_;

  void insert_current();

 public:
  explicit TextComposition(const std::string &format);

  // A null C string puts the composition into a failed state: it and every later argument
  // fill nothing.
  TextComposition &arg(const char *text);

  template <class T> TextComposition &arg(const T &value) {
    if constexpr (std::is_convertible_v<const T &, const char *>) {
      return arg(static_cast<const char *>(value));
    } else if constexpr (std::is_convertible_v<const T &, std::string>) {
      // Texts go in as their UTF-8 bytes: Glib::ustring's own stream output would convert them
      // to the locale's character set.
      os_ << static_cast<std::string>(value);
      insert_current();
      return *this;
    } else {
      os_ << value;
      insert_current();
      return *this;
    }
  }

  std::string str() const;
};

std::string compose_text(const std::string &format, const char *a);
std::string compose_text(const std::string &format, const std::string &a);
std::string compose_text(const std::string &format, const std::string &a, const std::string &b);

#endif
