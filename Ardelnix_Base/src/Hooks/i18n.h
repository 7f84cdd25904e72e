#ifndef ARDELNIX_HOOKS_I18N_H
#define ARDELNIX_HOOKS_I18N_H

#include <libintl.h>

// The application's own texts are translated in the text domain "norvane".
inline const char *norvane_tr(const char *text) { return dgettext("norvane", text); }

#endif
