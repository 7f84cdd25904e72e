/*
 * Holds the main window's navigation as data: a tab label per page, the table cell each child
 * attaches to, and the radios with the page each one selects. Texts are only marked with N_ and
 * are returned untranslated, so callers translate them when building widgets.
 */
#include "rules/main_navigation.h"

#include "rules/layout_text.h"

#include "Misc/Check.h"

const char *main_page_tab(MainPage page) {
  // Indexed by the MainPage value, so the order must follow the enum.
  static const char *const tabs[main_page_count] = {
      N_("Home"), N_("Presets"), N_("Database"), N_("Fastener Data"), N_("Messages"), N_("Infrastruktur"),
  };
  const int index = static_cast<int>(page);
  ADN_CHECK(index >= 0 && index < main_page_count);
  return tabs[index];
}

// Columns [left, right) and rows [top, bottom): the information column spans column 0 and rows
// 1-12, while the pages fill columns 1-4 and rows 2-12. The largest right (5) and bottom (13)
// values set the table's size.
const std::array<NavigationCell, 9> navigation_cells = {{
    {NavigationChild::settings_radio, 1, 2, 0, 1, Stretch::fill, Stretch::none},
    {NavigationChild::database_radio, 2, 3, 0, 1, Stretch::fill, Stretch::none},
    {NavigationChild::fastener_data_radio, 3, 4, 0, 1, Stretch::fill, Stretch::none},
    {NavigationChild::messages_radio, 4, 5, 0, 1, Stretch::fill, Stretch::none},
    {NavigationChild::start_radio, 0, 1, 0, 1, Stretch::fill, Stretch::none},
    {NavigationChild::save_parameters, 1, 3, 1, 2, Stretch::fill, Stretch::none},
    {NavigationChild::read_again, 3, 5, 1, 2, Stretch::fill, Stretch::none},
    {NavigationChild::information, 0, 1, 1, 13, Stretch::expand_fill, Stretch::fill},
    {NavigationChild::pages, 1, 5, 2, 13, Stretch::expand_fill, Stretch::expand_fill},
}};

// Width and height are the size requests; no entry leads to MainPage::infrastructure.
const std::array<NavigationRadio, 5> navigation_radios = {{
    {NavigationChild::settings_radio, N_("Settings"), 67, 45, MainPage::presets},
    {NavigationChild::database_radio, N_("Database"), 76, 45, MainPage::database},
    {NavigationChild::fastener_data_radio, N_("Fastener Data"), 105, 45, MainPage::fastener_data},
    {NavigationChild::messages_radio, N_("Messages"), 78, 45, MainPage::messages},
    {NavigationChild::start_radio, N_("Start"), 46, 45, MainPage::home},
}};
