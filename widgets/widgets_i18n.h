#ifndef NORVANE_WIDGETS_WIDGETS_I18N_H
#define NORVANE_WIDGETS_WIDGETS_I18N_H

#include <libintl.h>

// The widget kit's fixed texts are translated in their own text domain, apart from the program's.
inline const char *widgets_tr(const char *text) { return dgettext("Ardelnix_Widgets", text); }

// Marks a text of the widget kit's domain for extraction (xgettext -kWN_) where it is written into a
// table or handed to a helper that translates it later.
#define WN_(text) text

#endif
