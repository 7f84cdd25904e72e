/*
 * Looks up a non-empty layout text in the catalogue at the moment of the call.
 */
#include "rules/layout_text.h"

#include "Hooks/i18n.h"

const char *layout_text(const char *text) { return *text ? norvane_tr(text) : text; }
