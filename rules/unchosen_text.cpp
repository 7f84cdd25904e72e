/*
 * Finds the first field that shows non-blank text but holds no value, and builds the translated
 * refusal that names it. fields_show_values shows that box and answers whether to go on.
 */
#include "rules/unchosen_text.h"

#include "Hooks/dialog_hook.h"
#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"
#include "rules/blank_name.h"

std::optional<std::string> unchosen_text_box(const std::vector<ShownField> &fields) {
  // Only the first such field is named. Blank text passes even when the field holds no value.
  for (const ShownField &f : fields)
    if (!f.has_value && !blank_name(f.text))
      return TextComposition(norvane_tr("\"%1\" shows \"%2\", which was not chosen from its list: nothing was "
                                        "stored.\nPlease choose an entry of the list."))
          .arg(f.label)
          .arg(f.text)
          .str();
  return std::nullopt;
}

bool fields_show_values(const std::vector<ShownField> &fields) {
  const std::optional<std::string> box = unchosen_text_box(fields);
  if (box) show_error_box(*box);
  return !box;
}
