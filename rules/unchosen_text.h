#ifndef NORVANE_RULES_UNCHOSEN_TEXT_H
#define NORVANE_RULES_UNCHOSEN_TEXT_H

// A search field whose entry shows text that no row of its list gave it (typed, found nothing or not
// chosen) holds no value: a write would store what the field does not show, so it is refused with a
// box that names the field and its text.

#include <optional>
#include <string>
#include <vector>

struct ShownField {
  std::string label;  // as the form shows it (translated)
  std::string text;   // its entry's text
  bool has_value;
};

// The box for the first field that shows text but holds no value; none when each shows its value or
// nothing (an empty field is the form's own silent refusal).
std::optional<std::string> unchosen_text_box(const std::vector<ShownField> &fields);
// False, with that box, when a field shows text that is none of its list's values: the action would
// take a value the field does not show.
bool fields_show_values(const std::vector<ShownField> &fields);

#endif
