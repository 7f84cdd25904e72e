#ifndef NORVANE_WIDGETS_TOOLKIT_TEXT_H
#define NORVANE_WIDGETS_TOOLKIT_TEXT_H

// The one road by which a text the program holds reaches the toolkit. The toolkit takes only UTF-8,
// and the accessibility bridge ends the process on anything else; names other programs stored in
// their code page, and bytes read from a wrench, are not always UTF-8. Here each byte that is no
// UTF-8 becomes one "?" (valid_utf8), so every label, title, tooltip, box and combo shows the same.
// A text in markup is escaped byte by byte (or by markup_text) and made valid as a whole here.

#include <glibmm/refptr.h>
#include <glibmm/ustring.h>

#include <string>

namespace Gtk {
class Entry;
class Label;
class Tooltip;
class Tooltips;
class TreeViewColumn;
class Widget;
class Window;
}  // namespace Gtk

Glib::ustring toolkit_text(const std::string &text);
// `text` shown as it stands inside a markup: valid, then escaped.
std::string markup_text(const std::string &text);

void show_text(Gtk::Label &label, const std::string &text);
void show_markup(Gtk::Label &label, const std::string &markup);
void show_markup(const Glib::RefPtr<Gtk::Tooltip> &tooltip, const std::string &markup);
void show_text(Gtk::Entry &entry, const std::string &text);
void show_title(Gtk::Window &window, const std::string &title);
void show_title(Gtk::TreeViewColumn &column, const std::string &title);
void show_tip(Gtk::Tooltips &tips, Gtk::Widget &widget, const std::string &tip);

#endif
