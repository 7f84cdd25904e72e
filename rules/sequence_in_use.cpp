/*
 * Builds the refusal text by putting each step name after a line break of its own into the
 * message's %1.
 */
#include "rules/sequence_in_use.h"

#include "Hooks/i18n.h"
#include "Misc/TextComposition.h"

std::string sequence_in_use_text(const std::vector<std::string> &steps) {
  std::string names;
  for (const std::string &step : steps) names += "\n" + step;
  return TextComposition(norvane_tr("The sequence cannot be deleted: these process steps use it:%1")).arg(names).str();
}
