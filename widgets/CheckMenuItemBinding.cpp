#include "widgets/CheckMenuItemBinding.h"

#include "widgets/toolkit_text.h"

// The label is plain text: an underscore in a column title stays an underscore.
bool_CheckMenuItem::bool_CheckMenuItem(const ModelValueRef<bool> &ref, const std::string &label)
    : Gtk::CheckMenuItem(toolkit_text(label), false), connection(ref, this) {}

bvector_item_CheckMenuItem::bvector_item_CheckMenuItem(const bvector_item_ref &ref, const std::string &label)
    : Gtk::CheckMenuItem(toolkit_text(label), false), connection(ref, this) {}
