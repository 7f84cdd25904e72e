// A gui test acts as the user: it types, clicks, chooses a row or a menu item only where the widget
// is sensitive (its parents too) and drawn on a shown window. Anywhere else the user could not act,
// so the helper fails the test, naming the widget, and does nothing: a set_text() on a greyed entry
// proves nothing about the window.
//
// Include it last, in place of gui_support.h: it brings that in, with its X11 headers.
#ifndef NORVANE_TESTS_USER_INPUT_H
#define NORVANE_TESTS_USER_INPUT_H

#include <gtest/gtest.h>  // before the X11 headers: their None macro breaks gtest's own None

#include "widgets/SearchCombo3.h"
#include "widgets/SimpleTree_Basic.h"

#include <gdk/gdkkeysyms.h>
#include <gtkmm/button.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/combobox.h>
#include <gtkmm/entry.h>
#include <gtkmm/expander.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/notebook.h>
#include <gtkmm/toolbutton.h>
#include <gtkmm/treeviewcolumn.h>
#include <gtkmm/window.h>

#include <string>
#include <utility>
#include <vector>

#include "gui_support.h"

namespace user {

// What a failure calls the widget: its tooltip, else its label, else its toolkit name.
inline std::string describe(Gtk::Widget &widget) {
  for (GtkWidget *w : {widget.gobj(), GTK_IS_BIN(widget.gobj()) ? gtk_bin_get_child(GTK_BIN(widget.gobj())) : nullptr}) {
    if (!w) continue;
    if (GtkTooltipsData *tip = gtk_tooltips_data_get(w))
      if (tip->tip_text && *tip->tip_text) return std::string("\"") + tip->tip_text + "\"";
    if (gchar *text = gtk_widget_get_tooltip_text(w)) {
      const std::string tip = text;
      g_free(text);
      if (!tip.empty()) return "\"" + tip + "\"";
    }
  }
  if (auto *item = dynamic_cast<Gtk::MenuItem *>(&widget))
    if (auto *label = dynamic_cast<Gtk::Label *>(item->get_child())) return "menu item \"" + label->get_text() + "\"";
  if (auto *button = dynamic_cast<Gtk::Button *>(&widget))
    if (!button->get_label().empty()) return "button \"" + button->get_label() + "\"";
  if (auto *expander = dynamic_cast<Gtk::Expander *>(&widget)) return "section \"" + expander->get_label() + "\"";
  return widget.get_name();
}

// Whether the user can reach the widget now; a test failure naming it and `doing` when not.
inline bool reachable(Gtk::Widget &widget, const char *doing) {
  // A window hidden after it was shown leaves its children flagged as drawn.
  const Gtk::Widget *top = widget.get_toplevel();
  const bool shown = widget.is_drawable() && (!top->is_toplevel() || top->get_visible());
  const char *why = !widget.is_sensitive() ? "it is insensitive" : !shown ? "it is not shown" : nullptr;
  if (!why) return true;
  ADD_FAILURE() << "cannot " << doing << " " << describe(widget) << ": " << why;
  return false;
}

// A click with the pointer: a button, check or radio button.
inline void click(Gtk::Button &button) {
  if (!reachable(button, "click")) return;
  button.clicked();
  gui::settle();
}

// A tool button is clicked through the button inside it, as the pointer would.
inline void click(Gtk::ToolButton &tool) {
  if (!reachable(tool, "click")) return;
  dynamic_cast<Gtk::Button &>(*tool.get_child()).clicked();
  gui::settle();
}
// A click on a section's heading: the section opens, or closes when it was open. Its contents show
// (or hide) once the toolkit's little animation has run.
inline void click(Gtk::Expander &expander) {
  if (!reachable(expander, "click")) return;
  expander.activate();
  Gtk::Widget *contents = expander.get_child();
  if (contents && !gui::wait_until([&] { return contents->is_drawable() == expander.get_expanded(); }))
    ADD_FAILURE() << "the contents of " << describe(expander) << " did not follow its click";
  gui::settle();
}
// A click on a list column's title, a button the user reaches only where it is shown.
inline void click(Gtk::TreeViewColumn &column) {
  GtkWidget *title = column.gobj()->button;
  if (!title || !column.get_clickable()) {
    ADD_FAILURE() << "the title of " << column.get_title() << " cannot be clicked";
    return;
  }
  if (!reachable(*Glib::wrap(title), "click the title of")) return;
  column.clicked();
  gui::settle();
}
inline void click(Gtk::Button *button) { click(*button); }
inline void click(Gtk::ToolButton *tool) { click(*tool); }

// The window's close button: the delete event a window manager sends for it. The events it leads
// to are the caller's to wait for (a dialog's own loop may be what runs them).
inline void close(Gtk::Window &window) {
  if (!window.get_visible() || !window.get_window()) {
    ADD_FAILURE() << "cannot close the window \"" << window.get_title() << "\": it is not shown";
    return;
  }
  GdkEvent *event = gdk_event_new(GDK_DELETE);
  event->any.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->any.send_event = TRUE;
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// One key pressed and let go while `widget` holds the keyboard focus of its window; the events go
// to the window, which hands them to its focus widget as the toolkit does.
inline void press_key(Gtk::Widget &widget, guint keyval) {
  if (!reachable(widget, "press a key in")) return;
  if (!widget.is_focus()) widget.grab_focus();
  GdkWindow *window = gtk_widget_get_toplevel(widget.gobj())->window;
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent *event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkKeymapKey *keys = nullptr;
    gint n = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), keyval, &keys, &n) && n > 0) {
      event->key.hardware_keycode = guint16(keys[0].keycode);
      event->key.group = guint8(keys[0].group);
    }
    g_free(keys);
    gchar text[8] = {};
    if (const gunichar c = gdk_keyval_to_unicode(keyval)) g_unichar_to_utf8(c, text);
    event->key.string = g_strdup(text);
    event->key.length = gint(std::string(text).size());
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  gui::settle();
}

// Types `text` (UTF-8) key by key where the cursor stands; an entry without the focus gets it as a
// click after its text would give it, the cursor at the end.
inline void type(Gtk::Entry &entry, const std::string &text) {
  if (!reachable(entry, "type into")) return;
  if (!entry.is_focus()) {
    entry.grab_focus();
    entry.set_position(-1);
  }
  for (const gchar *c = text.c_str(); *c; c = g_utf8_next_char(c)) press_key(entry, gdk_unicode_to_keyval(g_utf8_get_char(c)));
}

// Backspace pressed after the entry's last letter, where a click after its text puts the cursor.
inline void take_back_letter(Gtk::Entry &entry) {
  if (!reachable(entry, "type into")) return;
  entry.grab_focus();
  entry.set_position(-1);
  press_key(entry, GDK_BackSpace);
}

// Selects the entry's whole text and types over it.
inline void replace_text(Gtk::Entry &entry, const std::string &text) {
  if (!reachable(entry, "type into")) return;
  entry.grab_focus();
  entry.select_region(0, -1);
  if (text.empty())
    press_key(entry, GDK_BackSpace);
  else
    type(entry, text);
}

// The user pastes `text` (Ctrl+V) where the cursor stands, at the end of the entry's text, or with
// `over` over its whole text: it comes in at once, with characters such as a Tab that no key types
// into an entry.
inline void paste(Gtk::Entry &entry, const std::string &text, bool over = false) {
  if (!reachable(entry, "paste into")) return;
  entry.grab_focus();
  if (over)
    entry.select_region(0, -1);
  else
    entry.set_position(-1);
  Gtk::Clipboard::get()->set_text(text);
  bool changed = false;
  sigc::connection watch = entry.signal_changed().connect([&changed] { changed = true; });
  g_signal_emit_by_name(entry.gobj(), "paste-clipboard");  // what Ctrl+V is bound to
  if (!gui::wait_until([&] { return changed; }, 2000)) ADD_FAILURE() << "the paste changed nothing";
  watch.disconnect();
  gui::settle();
}
inline void paste_over(Gtk::Entry &entry, const std::string &text) { paste(entry, text, true); }

// Not the user's: a click the toolkit queued while the button was still sensitive and delivers after
// it greyed. The signal goes out whatever the button's sensitivity now.
inline void queued_click(Gtk::Widget &button) { g_signal_emit_by_name(button.gobj(), "clicked"); }

// Types over the entry's text and presses Enter: a spin button takes the typed number so.
inline void enter(Gtk::Entry &entry, const std::string &text) {
  if (!reachable(entry, "type into")) return;
  replace_text(entry, text);
  press_key(entry, GDK_Return);
}

// The item at `row` of the combo's list picked, as from its opened list.
inline void choose_item(Gtk::ComboBox &combo, int row) {
  if (!reachable(combo, "choose an item of")) return;
  const int items = combo.get_model() ? int(combo.get_model()->children().size()) : 0;
  if (row < 0 || row >= items) {
    ADD_FAILURE() << "cannot choose item " << row << " of " << describe(combo) << ": it lists " << items;
    return;
  }
  combo.set_active(row);
  gui::settle();
}

// A search field's entry, where the user types, and its arrow, which lists everything: its first and
// last child.
inline Gtk::Entry &entry_of(Gtk::SearchCombo3 &field) {
  const std::vector<Gtk::Widget *> children = field.get_children();
  return *dynamic_cast<Gtk::Entry *>(children.front());
}
inline Gtk::Button &arrow_of(Gtk::SearchCombo3 &field) {
  const std::vector<Gtk::Widget *> children = field.get_children();
  return *dynamic_cast<Gtk::Button *>(children.back());
}

// The tabs over `widget` clicked, outermost first, until its page is the one shown. A notebook that
// the user cannot reach, or whose tabs are hidden, fails the test where it would have to turn.
inline bool open_page_of(Gtk::Widget &widget) {
  std::vector<std::pair<Gtk::Notebook *, int>> tabs;
  for (Gtk::Widget *w = &widget; w->get_parent(); w = w->get_parent())
    if (auto *notebook = dynamic_cast<Gtk::Notebook *>(w->get_parent())) tabs.emplace_back(notebook, notebook->page_num(*w));
  for (auto tab = tabs.rbegin(); tab != tabs.rend(); ++tab) {
    Gtk::Notebook &notebook = *tab->first;
    if (notebook.get_current_page() == tab->second) continue;
    if (!reachable(notebook, "click a tab of")) return false;
    if (!notebook.get_show_tabs()) {
      ADD_FAILURE() << "cannot click a tab of " << describe(notebook) << ": its tabs are hidden";
      return false;
    }
    notebook.set_current_page(tab->second);
    gui::settle();
  }
  return true;
}

inline void press_enter(Gtk::Widget &widget) { press_key(widget, GDK_Return); }
inline void press_escape(Gtk::Widget &widget) { press_key(widget, GDK_Escape); }

// The window brought to the front with the keyboard focus, as the user's click on it gives it: a
// search field's list opens only in the window that has the focus. False (and a failure) when the
// focus does not come.
inline bool focus_window(Gtk::Window &window) {
  window.present();
  if (gui::wait_until([&] { return window.property_has_toplevel_focus().get_value(); }, 5000)) return true;
  ADD_FAILURE() << "the window \"" << window.get_title() << "\" did not get the keyboard focus";
  return false;
}

// Closes with Escape the list that the search field's typed text opened, once it is up (after the
// completion's short delay). A search that found no row opens none: then nothing is pressed.
inline void close_list(Gtk::SearchCombo3 &field) {
  if (!field.list_size()) return;
  const auto list_up = [] {
    GtkWidget *grab = gtk_grab_get_current();
    return grab && GTK_IS_WINDOW(grab) && gtk_window_get_window_type(GTK_WINDOW(grab)) == GTK_WINDOW_POPUP;
  };
  if (!gui::wait_until(list_up, 5000)) {
    ADD_FAILURE() << "the list of the search field did not come up";
    return;
  }
  press_key(entry_of(field), GDK_Escape);
  if (list_up()) ADD_FAILURE() << "Escape left the list of the search field up";
}

// Types `text` over the search field's text (each key searches) and presses Enter, which chooses the
// row offered alone, else the row equal to the text.
inline void choose_by_typing(Gtk::SearchCombo3 &field, const std::string &text) {
  replace_text(entry_of(field), text);
  press_enter(entry_of(field));
}

// A click on the row: it becomes the only one chosen (with `add`, as a Ctrl-click, the others stay).
// The groups above it open first, as the user would open them.
inline void choose_row(SimpleTree_Basic &view, const cH_RowDataBase &row, bool add = false) {
  if (!reachable(view, "choose a row of")) return;
  if (view.getStore()->path_of_row(row).empty()) {
    ADD_FAILURE() << "cannot choose a row that " << describe(view) << " does not list";
    return;
  }
  if (!add) view.get_selection()->unselect_all();
  view.select_row(row);
  gui::settle();
}

// A click on the group row that holds the list's leaf `row`, where the user sees it: it becomes the
// only row chosen, in one change of the selection as a click makes it.
inline void choose_group_of(SimpleTree_Basic &view, const cH_RowDataBase &row) {
  if (!reachable(view, "choose a group row of")) return;
  Gtk::TreeModel::Path group = view.getStore()->path_of_row(row);
  if (group.size() < 2 || !group.up()) {
    ADD_FAILURE() << "no group of " << describe(view) << " holds the row";
    return;
  }
  Gtk::TreeModel::Path above = group;
  if (above.up() && !above.empty() && !view.row_expanded(above)) {
    ADD_FAILURE() << "the group row is inside a closed group of " << describe(view);
    return;
  }
  view.set_cursor(group);
  gui::settle();
}

// A Ctrl-click on a chosen row: it is chosen no more.
inline void unchoose_row(SimpleTree_Basic &view, const cH_RowDataBase &row) {
  if (!reachable(view, "choose a row of")) return;
  const Gtk::TreeModel::Path path = view.getStore()->path_of_row(row);
  if (path.empty() || !view.get_selection()->is_selected(path)) {
    ADD_FAILURE() << "cannot unchoose a row that " << describe(view) << " does not show chosen";
    return;
  }
  view.get_selection()->unselect(path);
  gui::settle();
}

// A right click on the view: its popup menu comes up (the selection stays as it is). The menu
// takes the pointer; a window the server has not mapped yet refuses that, so the click is repeated
// a few times until the menu is up.
inline Gtk::Menu *open_menu(SimpleTree_Basic &view) {
  if (!reachable(view, "open the menu of")) return nullptr;
  Gtk::Menu *menu = view.get_menu();
  for (int tries = 0; tries < 20 && !menu->is_drawable(); ++tries) {
    GdkEvent *event = gdk_event_new(GDK_BUTTON_PRESS);
    GdkWindow *bin = view.get_bin_window()->gobj();
    event->button.window = GDK_WINDOW(g_object_ref(bin));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = event->button.y = 1;
    int x = 0, y = 0;
    gdk_window_get_origin(bin, &x, &y);
    event->button.x_root = x + 1;
    event->button.y_root = y + 1;
    event->button.button = 3;
    event->button.device = gdk_display_get_core_pointer(gdk_display_get_default());
    gtk_main_do_event(event);
    gdk_event_free(event);
    gui::wait_until([&] { return menu->is_drawable(); }, 250);
    menu = view.get_menu();
  }
  if (!menu->is_drawable()) {
    ADD_FAILURE() << "the menu of " << describe(view) << " did not come up";
    return nullptr;
  }
  gui::settle();
  return menu;
}

// The item of `menu` labelled `label`; null (and a failure) when it has none.
inline Gtk::MenuItem *menu_item(Gtk::Menu &menu, const std::string &label) {
  for (Gtk::Widget *child : menu.get_children())
    if (auto *item = dynamic_cast<Gtk::MenuItem *>(child))
      if (auto *text = dynamic_cast<Gtk::Label *>(item->get_child()))
        if (text->get_text() == label) return item;
  ADD_FAILURE() << "the menu has no item \"" << label << "\"";
  return nullptr;
}

// A click on an item of a menu that is up: the menu closes and the item does its work.
inline void activate(Gtk::MenuItem &item) {
  if (!reachable(item, "activate")) return;
  auto *shell = dynamic_cast<Gtk::MenuShell *>(item.get_parent());
  if (shell)
    gtk_menu_shell_activate_item(shell->gobj(), GTK_WIDGET(item.gobj()), TRUE);
  else
    item.activate();
  gui::settle();
}

// The submenu of a menu item that is up, opened as the pointer resting on the item opens it; null
// (and a failure) when it does not come up.
inline Gtk::Menu *open_submenu(Gtk::MenuItem &item) {
  if (!reachable(item, "open the submenu of")) return nullptr;
  Gtk::Menu *submenu = item.get_submenu();
  auto *shell = dynamic_cast<Gtk::MenuShell *>(item.get_parent());
  if (!submenu || !shell) {
    ADD_FAILURE() << describe(item) << " has no submenu";
    return nullptr;
  }
  gtk_menu_shell_select_item(shell->gobj(), GTK_WIDGET(item.gobj()));
  if (!gui::wait_until([&] { return submenu->is_drawable(); }, 2000)) {
    ADD_FAILURE() << "the submenu of " << describe(item) << " did not come up";
    return nullptr;
  }
  gui::settle();
  return submenu;
}

// The view's menu opened by a right click and the item at the end of `labels` activated, the
// submenus on the way opened: {"Unfold all"}, {"Ranking", "Date"}.
inline void choose_from_menu(SimpleTree_Basic &view, const std::vector<std::string> &labels) {
  Gtk::Menu *menu = open_menu(view);
  for (size_t i = 0; menu && i < labels.size(); ++i) {
    Gtk::MenuItem *item = menu_item(*menu, labels[i]);
    if (!item) break;
    if (i + 1 == labels.size()) return activate(*item);
    menu = open_submenu(*item);
  }
  if (Gtk::Menu *up = view.get_menu(); up->is_drawable()) up->popdown();
  gui::settle();
}

// A click on the title of the view's data column `column` where it is shown now.
inline void click_title(SimpleTree_Basic &view, unsigned column) {
  const auto &order = view.getStore()->get_sequence();
  for (unsigned p = 0; p < view.getStore()->get_shown_columns(); ++p)
    if (order[p] == column) return click(*view.get_column(int(p) + 1));
  ADD_FAILURE() << "column " << column << " is not shown";
}

// Closes a menu that is up without choosing anything, as Escape does.
inline void close_menu(Gtk::Menu &menu) {
  menu.popdown();
  gui::settle();
}

// The window the X server would hand a pointer event over the middle of `widget`: the deepest one
// shown there, input-only ones included (the topmost first among siblings); `x` and `y` come back
// relative to it.
inline GdkWindow *window_under(Gtk::Widget &widget, int &x, int &y) {
  GtkWidget *w = widget.gobj();
  GtkWidget *top = gtk_widget_get_toplevel(w);
  if (!gtk_widget_translate_coordinates(w, top, w->allocation.width / 2, w->allocation.height / 2, &x, &y))
    return nullptr;
  GdkWindow *window = top->window;
  for (bool deeper = window != nullptr; deeper;) {
    deeper = false;
    for (GList *c = gdk_window_peek_children(window); c && !deeper; c = c->next) {
      GdkWindow *child = GDK_WINDOW(c->data);
      int cx = 0, cy = 0, cw = 0, ch = 0;
      gdk_window_get_position(child, &cx, &cy);
      gdk_drawable_get_size(child, &cw, &ch);
      if (!gdk_window_is_visible(child) || x < cx || y < cy || x >= cx + cw || y >= cy + ch) continue;
      window = child;
      x -= cx;
      y -= cy;
      deeper = true;
    }
  }
  return window;
}

// One notch of the mouse wheel with the pointer over `widget`, shown on a shown window. The toolkit
// gets it as from the X server, so it passes an insensitive widget by as it does a real wheel's.
inline void turn_wheel(Gtk::Widget &widget, GdkScrollDirection direction) {
  const Gtk::Widget *top = widget.get_toplevel();
  int x = 0, y = 0;
  GdkWindow *window = widget.is_drawable() && top->get_visible() ? window_under(widget, x, y) : nullptr;
  if (!window) {
    ADD_FAILURE() << "cannot turn the wheel over " << describe(widget) << ": it is not shown";
    return;
  }
  GdkEvent *event = gdk_event_new(GDK_SCROLL);
  event->scroll.window = GDK_WINDOW(g_object_ref(window));
  event->scroll.send_event = TRUE;
  event->scroll.time = GDK_CURRENT_TIME;
  event->scroll.x = x;
  event->scroll.y = y;
  event->scroll.direction = direction;
  event->scroll.device = gdk_device_get_core_pointer();
  gtk_main_do_event(event);
  gdk_event_free(event);
  gui::settle();
}

}  // namespace user

#endif
