/*
 * The format is split once into literal pieces held in a list. For each placeholder number, a
 * multimap records the iterator of the piece in front of it. Each argument is streamed into os_,
 * then its text is inserted after every piece recorded for the current number. List insertions
 * leave the recorded iterators valid, and str joins the pieces.
 */
#include "Misc/TextComposition.h"

#include <cctype>
#include <iterator>
#include <locale>

TextComposition::TextComposition(const std::string &format) : arg_no_(1) {
  os_.imbue(std::locale::classic());
  std::string fmt = format;
  std::string::size_type b = 0, i = 0;
  while (i < fmt.size()) {
    if (fmt[i] == '%' && i + 1 < fmt.size()) {
      if (fmt[i + 1] == '%') {
        // The "%" kept here is skipped by ++i, so it cannot start a placeholder.
        fmt.erase(i, 1);  // the remaining "%" belongs to the literal
        ++i;
      } else if (std::isdigit(static_cast<unsigned char>(fmt[i + 1]))) {
        // The piece is pushed even when empty, so "%1" at the very start still has a piece to
        // follow.
        output_.push_back(fmt.substr(b, i - b));
        auto piece = std::prev(output_.end());
        ++i;
        int number = 0;
        while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) {
          // Absurdly long numbers are clamped: no argument reaches them anyway.
          if (number < 100000000) number = number * 10 + (fmt[i] - '0');
          ++i;
        }
        // A multimap lets "%1 and %1" fill both places from one argument.
        specs_.emplace(number, piece);
        b = i;
      } else {
        // A "%" followed by anything but a digit stays in the literal, and so does a "%" at the
        // end.
        ++i;
      }
    } else {
      ++i;
    }
  }
  // This is the literal after the last placeholder.
  if (b < fmt.size()) output_.push_back(fmt.substr(b));
}

TextComposition &TextComposition::arg(const char *text) {
  if (!text)
    os_.setstate(std::ios::failbit);  // streaming a null char pointer is undefined
  else
    os_ << text;
  insert_current();
  return *this;
}

void TextComposition::insert_current() {
  std::string text = os_.str();
  // The number is not used up, so the next argument fills the same placeholder.
  if (text.empty()) return;
  auto range = specs_.equal_range(arg_no_);
  for (auto it = range.first; it != range.second; ++it) output_.insert(std::next(it->second), text);
  // The stream is emptied so the next argument starts from nothing.
  os_.str(std::string());
  ++arg_no_;
}

std::string TextComposition::str() const {
  std::string result;
  for (const auto &piece : output_) result += piece;
  return result;
}

std::string compose_text(const std::string &format, const char *a) { return TextComposition(format).arg(a).str(); }

std::string compose_text(const std::string &format, const std::string &a) {
  return TextComposition(format).arg(a).str();
}

std::string compose_text(const std::string &format, const std::string &a, const std::string &b) {
  return TextComposition(format).arg(a).arg(b).str();
}
