// Every text a German user sees is German. Each window is built twice on an empty database, once in
// English and once with the German catalogs the build lays out, and every text it shows is read from
// its widgets: a text of the German window that the English one shows too is English left over,
// unless German uses the same word (the list below). The walk asks no catalog what should be
// translated, so a text that reaches the screen past extraction is caught as well.

#include "app/CellCombo.h"
#include "app/assembly_slot.h"
#include "app/delete_keyjoints_dialog.h"
#include "app/frage_dialog.h"
#include "app/joints_edit.h"
#include "app/load_lang_dialog.h"
#include "app/new_terminal_dialog.h"
#include "Hooks/i18n.h"
#include "datastore/program_languages.h"
#include "widgets/SimpleTree_Basic.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "window_work_dir.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "main_window_workspace.h"

#include "gui_support.h"
#include "stepped_main_window.h"
#include "ui_language.h"

namespace {

// Texts that read the same in German, each with the reason; an entry ending in "*" stands for every
// text that begins so.
const std::map<std::string, const char *> same_in_german = {
    {"Start", "German uses the English word for the start page and for starting"},
    {"Status", "the same word in German"},
    {"Name", "the same word in German"},
    {"Terminal", "the same word in German"},
    {"Terminals", "the same word in German"},
    {"Version", "the same word in German"},
    {"Revision", "the same word in German"},
    {"DB-Revision", "the same word in German"},
    {"Export", "the same word in German"},
    {"OK", "the same word in German"},
    {"Id", "an abbreviation German uses as well"},
    {"ID", "an abbreviation German uses as well"},
    {"S/N", "the serial number's abbreviation, as the wrench's plate has it"},
    {"MAC", "the network adapter's address, a technical term"},
    {"Infrastruktur", "the page's name is German already"},
    {"Corvanteril", "the product's name"},
    {"Deutsch", "a language's name, from the language database"},
    {"English", "a language's name, from the language database"},
    {"DE", "a language's code, from the language database"},
    {"EN", "a language's code, from the language database"},
    {"N·m", "a unit"},
    {"in·lb", "a unit"},
    {"ft·lb", "a unit"},
    {"M-", "a symbol of the wrench's display"},
    {"MT", "a symbol of the wrench's display"},
    {"M+", "a symbol of the wrench's display"},
    {"Mf", "a symbol of the wrench's display"},
    {"αT", "a symbol of the wrench's display"},
    {"ADC_*", "the name of a converter in the wrench's firmware, in its message list"},
    {"BIT*", "a flag of the wrench's firmware, named as the firmware names it, on the debug page"},
    {"DEBUG: FLAGS", "the debug page's title for those flags"},
    {"build on: *", "the build stamp (build host and compiler) under the version"},
    {"tree", "the title of a grouping list's expander column, one pixel wide: never readable"},
};

bool same_in_german_word(const std::string &text) {
  for (const auto &[word, reason] : same_in_german) {
    if (word.back() == '*' ? text.compare(0, word.size() - 1, word, 0, word.size() - 1) == 0 : text == word) return true;
  }
  return false;
}

// Where a text was seen, for the failure message.
using Shown = std::map<std::string, std::string>;

// A text counts when it holds a word: letters besides units (a value with its unit is a number) and
// besides a hexadecimal digest (the revisions of the build and of the schema).
bool holds_a_word(std::string text) {
  if (std::regex_match(text, std::regex("[0-9a-f]{8}"))) return false;
  for (const char *unit : {"N·m", "in·lb", "ft·lb"})
    for (size_t at; (at = text.find(unit)) != std::string::npos;) text.erase(at, std::strlen(unit));
  return std::regex_search(text, std::regex("[A-Za-z]"));
}

void note(Shown &shown, const char *text, const std::string &where) {
  if (text && holds_a_word(text)) shown.emplace(text, where);
}

void walk(GtkWidget *widget, Shown &shown);

void walk_menu(Gtk::Menu &menu, Shown &shown) {
  for (Gtk::Widget *child : menu.get_children()) {
    walk(child->gobj(), shown);
    if (auto *item = dynamic_cast<Gtk::MenuItem *>(child))
      if (Gtk::Menu *sub = item->get_submenu()) walk_menu(*sub, shown);
  }
}

void walk_child(GtkWidget *child, gpointer shown) { walk(child, *static_cast<Shown *>(shown)); }

// Labels (their text as shown, markup taken off), button and window titles, tooltips, notebook tabs,
// tree column titles, the column menu of a grouping list, the rows of text combo boxes; internal
// children included, so frame and expander labels and the buttons inside tool items count too.
void walk(GtkWidget *widget, Shown &shown) {
  const std::string type = G_OBJECT_TYPE_NAME(widget);
  if (GTK_IS_LABEL(widget)) note(shown, gtk_label_get_text(GTK_LABEL(widget)), type);
  if (GTK_IS_WINDOW(widget)) note(shown, gtk_window_get_title(GTK_WINDOW(widget)), "title of " + type);
  if (GTK_IS_BUTTON(widget) && !gtk_button_get_use_stock(GTK_BUTTON(widget)))
    note(shown, gtk_button_get_label(GTK_BUTTON(widget)), type);
  if (GTK_IS_TOOL_BUTTON(widget)) note(shown, gtk_tool_button_get_label(GTK_TOOL_BUTTON(widget)), type);
  gchar *tip = gtk_widget_get_tooltip_text(widget);
  note(shown, tip, "tooltip of " + type);
  g_free(tip);
  if (GtkTooltipsData *data = gtk_tooltips_data_get(widget)) note(shown, data->tip_text, "tooltip of " + type);
  if (GTK_IS_NOTEBOOK(widget)) {
    GtkNotebook *notebook = GTK_NOTEBOOK(widget);
    for (int page = 0; page < gtk_notebook_get_n_pages(notebook); ++page) {
      GtkWidget *tab = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, page));
      if (tab) walk(tab, shown);
    }
  }
  if (GTK_IS_TREE_VIEW(widget)) {
    for (GList *c = gtk_tree_view_get_columns(GTK_TREE_VIEW(widget)), *l = c; l; l = l->next)
      note(shown, gtk_tree_view_column_get_title(GTK_TREE_VIEW_COLUMN(l->data)), "column title");
    if (auto *tree = dynamic_cast<SimpleTree_Basic *>(Glib::wrap(widget, false)))
      if (Gtk::Menu *menu = tree->get_menu()) walk_menu(*menu, shown);
  }
  if (GTK_IS_COMBO_BOX(widget)) {
    GtkTreeModel *model = gtk_combo_box_get_model(GTK_COMBO_BOX(widget));
    if (model && gtk_tree_model_get_n_columns(model) > 0 && gtk_tree_model_get_column_type(model, 0) == G_TYPE_STRING) {
      GtkTreeIter row;
      for (bool more = gtk_tree_model_get_iter_first(model, &row); more; more = gtk_tree_model_iter_next(model, &row)) {
        gchar *text = nullptr;
        gtk_tree_model_get(model, &row, 0, &text, -1);
        note(shown, text, "row of " + type);
        g_free(text);
      }
    }
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), walk_child, &shown);
}

Shown walk(Gtk::Widget &widget) {
  Shown shown;
  walk(widget.gobj(), shown);
  return shown;
}

// The language a window is built in, with the program languages worked out in it as the program's
// start does; what the start leaves behind is put back afterwards.
class Language : public UiLanguage {
 public:
  explicit Language(bool german) : UiLanguage(german) { init_languages("de_DE.UTF-8"); }
  ~Language() {
    program_languages = saved_program_languages_;
    locale_languages = saved_locale_languages_;
    default_language = saved_default_language_;
  }

 private:
  const std::map<std::string, std::string> saved_program_languages_ = program_languages;
  const std::map<std::string, std::string> saved_locale_languages_ = locale_languages;
  const std::string saved_default_language_ = default_language;
};

// The German texts that the English window shows as well and German does not share.
std::vector<std::string> english_left(const Shown &english, const Shown &german) {
  std::vector<std::string> left;
  for (const auto &[text, where] : german)
    if (english.count(text) && !same_in_german_word(text)) left.push_back("\"" + text + "\" (" + where + ")");
  return left;
}

class GermanTexts : public MainCorvanWindow {};

TEST_F(GermanTexts, TheMainWindowInEachUsageMode) {
  const std::pair<UsageMode, const char *> modes[] = {{UsageMode::standard, "standard"},
                                                      {UsageMode::admin, "admin"},
                                                      {UsageMode::easy, "easy"},
                                                      {UsageMode::debug, "debug"},
                                                      {UsageMode::full, "full"}};
  for (const auto &[mode, name] : modes) {
    SCOPED_TRACE(name);
    Shown shown[2];
    for (bool german : {false, true}) {
      Language language(german);
      build(mode);
      window->stop_idle();
      shown[german] = walk(*window);
      window.reset();
      gui::settle();
    }
    // The walk reaches each kind of text: a column title, the column menu, a tab, a tooltip, a group.
    for (const char *probe : {"Ergebnis", "Alle aufklappen", "Meldungen", "Verschraubung kopieren", "Schlüsselvorgabe"})
      EXPECT_EQ(shown[true].count(probe), 1u) << probe;
    EXPECT_EQ(english_left(shown[false], shown[true]), std::vector<std::string>{});
  }
}

// A dialog or part built on its own, shown in a window of its own when it is not one.
struct Part {
  const char *name;
  std::function<std::unique_ptr<Gtk::Widget>()> make;
};

TEST_F(GermanTexts, TheDialogsAUserMeets) {
  create_schema();
  const Part parts[] = {
      {"fastener_edit_dialog", [] { return std::make_unique<joints_edit>(nullptr, false); }},
      {"new_terminal_dialog", [] { return std::make_unique<new_terminal_dialog>(); }},
      {"cell_chooser", [] { return std::make_unique<CellCombo>(); }},
      {"delete_joints_question", [] { return std::make_unique<delete_keyjoints_dialog>(); }},
      {"question", [] { return std::make_unique<frage_dialog>(norvane_tr("Are you sure?")); }},
      {"transfer_window",
       [] {
         auto window = std::make_unique<load_lang_dialog>();
         window->set_language("Deutsch");
         return window;
       }},
      {"assembly_slot_panel", [] { return std::make_unique<assembly_slot>(nullptr); }},
  };
  for (const Part &part : parts) {
    SCOPED_TRACE(part.name);
    Shown shown[2];
    for (bool german : {false, true}) {
      Language language(german);
      std::unique_ptr<Gtk::Widget> widget = part.make();
      Gtk::Window frame;
      auto *window = dynamic_cast<Gtk::Window *>(widget.get());
      if (!window) {
        frame.add(*widget);
        widget->show();
        window = &frame;
      }
      shown[german] = walk(*window);
      if (german) {
        window->show();
        EXPECT_FALSE(gui::screenshot(std::string("de_") + part.name, GTK_WIDGET(window->gobj())).empty());
      }
      window->hide();
      if (window == &frame) frame.remove();
      widget.reset();
      gui::settle();
    }
    EXPECT_FALSE(shown[true].empty());
    EXPECT_EQ(english_left(shown[false], shown[true]), std::vector<std::string>{});
  }
}

}  // namespace
