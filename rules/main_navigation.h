#ifndef NORVANE_RULES_MAIN_NAVIGATION_H
#define NORVANE_RULES_MAIN_NAVIGATION_H

// The main window's navigation, without the toolkit: the pages of the main notebook, the radio
// buttons that lead to them and the cells of the navigation table.

#include <array>

// The pages of the main notebook, numbered as the window selects them.
enum class MainPage { home, presets, database, fastener_data, messages, infrastructure };
constexpr int main_page_count = 6;

// The tab label of a page (never shown: the notebook hides its tabs), untranslated.
const char *main_page_tab(MainPage page);

// What the navigation table holds: the five radios, the two transfer buttons, the information column
// and the main notebook.
enum class NavigationChild {
  settings_radio,
  database_radio,
  fastener_data_radio,
  messages_radio,
  start_radio,
  save_parameters,
  read_again,
  information,
  pages,
};

// How a cell takes the table's spare room along one direction.
enum class Stretch { none, fill, expand_fill };

// One child's cell: columns [left, right), rows [top, bottom).
struct NavigationCell {
  NavigationChild child;
  unsigned left, right, top, bottom;
  Stretch x, y;
};

// In the order of attachment; the table grows to 13 rows and 5 columns.
extern const std::array<NavigationCell, 9> navigation_cells;

// A navigation radio: its label (untranslated), its size request and the page it leads to.
struct NavigationRadio {
  NavigationChild child;
  const char *label;
  int width, height;
  MainPage page;
};

// In the order of creation: Settings, Database, Fastener Data, Messages, Start. No radio leads to
// the Infrastruktur page; "Start" is the one active at start.
extern const std::array<NavigationRadio, 5> navigation_radios;

#endif
