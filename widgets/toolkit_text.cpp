/*
 * Hands program strings to GTK widgets, titles, tooltips and labels, each first passed through
 * valid_utf8 into a Glib::ustring.
 */
#include "widgets/toolkit_text.h"

#include "win32_utf8.h"

#include <glibmm/markup.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/tooltip.h>
#include <gtkmm/tooltips.h>
#include <gtkmm/treeviewcolumn.h>
#include <gtkmm/window.h>

// Every setter below goes through this, so each widget receives the result of valid_utf8.
Glib::ustring toolkit_text(const std::string &text) { return valid_utf8(text); }

// The escape takes UTF-8 only.
std::string markup_text(const std::string &text) { return Glib::Markup::escape_text(toolkit_text(text)); }

void show_text(Gtk::Label &label, const std::string &text) { label.set_text(toolkit_text(text)); }

// The markup is passed on unescaped, so plain text inside it should first go through markup_text.
void show_markup(Gtk::Label &label, const std::string &markup) { label.set_markup(toolkit_text(markup)); }

void show_markup(const Glib::RefPtr<Gtk::Tooltip> &tooltip, const std::string &markup) {
  tooltip->set_markup(toolkit_text(markup));
}

void show_text(Gtk::Entry &entry, const std::string &text) { entry.set_text(toolkit_text(text)); }

void show_title(Gtk::Window &window, const std::string &title) { window.set_title(toolkit_text(title)); }

void show_title(Gtk::TreeViewColumn &column, const std::string &title) { column.set_title(toolkit_text(title)); }

// Sets the tip through the Gtk::Tooltips object, apart from the Gtk::Tooltip overload that takes
// markup.
void show_tip(Gtk::Tooltips &tips, Gtk::Widget &widget, const std::string &tip) {
  tips.set_tip(widget, toolkit_text(tip));
}
