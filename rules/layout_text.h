#ifndef NORVANE_RULES_LAYOUT_TEXT_H
#define NORVANE_RULES_LAYOUT_TEXT_H

// Marks a layout's text for the catalogue (xgettext -kN_) without looking it up: the layout looks it
// up when it makes the widget, so a window shows the language active when it was built.
#ifndef N_
#define N_(text) text
#endif

// A layout's text in the "norvane" domain. An empty text is returned as it is, never looked up: the
// catalogue files its header under the empty msgid.
const char *layout_text(const char *text);

#endif
