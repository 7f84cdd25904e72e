#ifndef ARDELNIX_HOOKS_I18N_H
#define ARDELNIX_HOOKS_I18N_H

#include <libintl.h>

// The application's own texts are translated in the text domain "norvane".
inline const char *norvane_tr(const char *text) { return dgettext("norvane", text); }

// Marks a text for extraction (xgettext -kN_) where it is written into a table or handed to a helper
// that translates it later: the catalog check refuses such a text without it.
#ifndef N_
#define N_(text) text
#endif

#endif
