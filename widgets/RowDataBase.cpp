/*
 * Defaults: a row refuses every edited text and shows no tooltip.
 */
#include "widgets/RowDataBase.h"

bool RowDataBase::set_from_text(unsigned, const void *, const Glib::ustring &) const { return false; }

std::string RowDataBase::tooltip_markup(unsigned, const void *) const { return std::string(); }
