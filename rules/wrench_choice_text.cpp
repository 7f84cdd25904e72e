/*
 * Joins the wrench id and the cell name with a colon; id 0 gives empty text.
 */
#include "rules/wrench_choice_text.h"

#include "auto_conversion.h"

std::string wrench_choice_text(int64_t wrench_id, const std::string &cell_name) {
  if (!wrench_id) return "";
  return int64_text(wrench_id) + ":" + cell_name;
}
