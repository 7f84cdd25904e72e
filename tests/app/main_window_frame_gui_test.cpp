// The main window's frame under Xvfb: the header, the navigation, the information column and the
// two notebooks as a freshly built window shows them, before the window class changes anything.

#include "app/generated/main_corvan_glade.h"
#include "app/torque_settings_dialog.h"

#include "test_catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "gui_support.h"
#include "main_window_recorder.h"

namespace {

// Adds nothing to MainWindowTest, so every TEST_F below reads the `window` and `decodes_before`
// that MainWindowTest provides, under a suite name of its own.
class MainWindowFrame : public MainWindowTest {};

// What a member shows right after construction; a size of -1 is no request.
struct MemberState {
  // The member name is used only as the trace label, so a failing row names the widget it checks
  // instead of an index.
  const char *member;
  Gtk::Widget *widget;
  bool visible, sensitive;
  int width, height;
};

// Checks each row in turn; an ASSERT_NE on a null widget returns from this helper alone, skipping
// the remaining rows but letting the calling test go on.
void expect_states(const std::vector<MemberState> &rows) {
  for (const MemberState &row : rows) {
    SCOPED_TRACE(row.member);
    ASSERT_NE(row.widget, nullptr);
    EXPECT_EQ(row.widget->get_visible(), row.visible);
    EXPECT_EQ(row.widget->get_sensitive(), row.sensitive);
    // Both sizes start at 0 and get_size_request overwrites them, so a widget with no request
    // reads back -1, -1.
    int width = 0, height = 0;
    row.widget->get_size_request(width, height);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
  }
}

// Checks the window itself: centred, resizable, not modal, with no default size (-1, -1), shown,
// pointing at itself and sharing its accelerator group through shared_data.
TEST_F(MainWindowFrame, OpensOnHomeWithThePlugApartAndNothingToTransfer) {
  RecordingMainWindow &w = *window;
  EXPECT_EQ(w.get_title(), "Corvanteril");
  EXPECT_EQ(w.property_window_position().get_value(), Gtk::WIN_POS_CENTER);
  EXPECT_TRUE(w.get_resizable());
  EXPECT_FALSE(w.get_modal());
  int width = 0, height = 0;
  w.get_default_size(width, height);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
  EXPECT_TRUE(w.get_visible());
  EXPECT_EQ(w.self_window, &w);
  ASSERT_NE(w.shared_data, nullptr);
  EXPECT_EQ(w.shared_data->accel_group, w.get_accel_group());

  // On a fresh window the plug shows disconnected (connected_image hidden), the two transfer
  // buttons are insensitive and the easy frame is both hidden and insensitive.
  expect_states({
      {"settings_radio", w.settings_radio, true, true, 67, 45},
      {"database_radio", w.database_radio, true, true, 76, 45},
      {"fastener_data_radio", w.fastener_data_radio, true, true, 105, 45},
      {"messages_radio", w.messages_radio, true, true, 78, 45},
      {"start_radio", w.start_radio, true, true, 46, 45},
      {"save_parameters_button", w.save_parameters_button, true, false, 47, 45},
      {"read_again_button", w.read_again_button, true, false, 68, 45},
      {"logo_image", w.logo_image, true, true, -1, -1},
      {"disconnected_image", w.disconnected_image, true, true, -1, -1},
      {"connected_image", w.connected_image, false, true, -1, -1},
      {"easy_frame", w.easy_frame, false, false, -1, -1},
      {"default_box", w.default_box, true, true, -1, -1},
      {"identity_number_entry", w.identity_number_entry, true, true, 150, -1},
  });
  // Only start_radio is active, so the window opens on the home choice rather than any of the four
  // other sections.
  for (Gtk::RadioButton *radio : {w.settings_radio, w.database_radio, w.fastener_data_radio, w.messages_radio})
    EXPECT_FALSE(radio->get_active()) << radio->get_label();
  EXPECT_TRUE(w.start_radio->get_active());
  // A mode of false draws the radios as plain toggle buttons without the round indicator; the
  // message names any that draw one.
  for (Gtk::RadioButton *radio : {w.settings_radio, w.database_radio, w.fastener_data_radio, w.messages_radio,
                                  w.start_radio})
    EXPECT_FALSE(radio->get_mode()) << radio->get_label() << " draws an indicator";
  EXPECT_EQ(w.settings_radio->get_label(), "Settings");
  EXPECT_EQ(w.fastener_data_radio->get_label(), "Fastener Data");

  // Both notebooks on their first page, their tabs never shown; the easy page cannot come forward
  // while its frame is hidden.
  for (Gtk::Notebook *notebook : {w.main_notebook, w.top_notebook}) {
    EXPECT_EQ(notebook->get_current_page(), 0);
    EXPECT_FALSE(notebook->get_show_tabs());
    EXPECT_FALSE(notebook->get_show_border());
    // CAN_FOCUS cleared keeps both notebooks out of the keyboard focus chain.
    EXPECT_FALSE(notebook->get_flags() & Gtk::CAN_FOCUS);
  }
  // main_page_count and MainPage come from the test support, so a page added to the main notebook
  // must be added there too.
  EXPECT_EQ(w.main_notebook->get_n_pages(), main_page_count);
  EXPECT_EQ(tab_text(*w.main_notebook, 5), "Infrastruktur");
  EXPECT_EQ(w.main_notebook->get_nth_page(int(MainPage::infrastructure)), w.infrastructure_box);
  EXPECT_EQ(w.top_notebook->get_nth_page(1), w.easy_frame);
  EXPECT_EQ(w.top_notebook->get_border_width(), 8u);
  // Asking for page 1 is the probe: with easy_frame hidden, the notebook keeps page 0 after
  // pending events have run.
  w.top_notebook->set_current_page(1);
  gui::settle();
  EXPECT_EQ(w.top_notebook->get_current_page(), 0);

  // The header: wrench name right-aligned before the plug pictures.
  EXPECT_TRUE(w.device_name_label->get_use_markup());
  EXPECT_EQ(w.device_name_label->get_justify(), Gtk::JUSTIFY_RIGHT);

  // Every picture of the window, each decoded for itself, and the fastener panel's own length sign.
  EXPECT_EQ(picture_decodes() - decodes_before, 31u + 1u);
}

// The navigation table is homogeneous, 13 rows by 5 columns, with 8 pixels between rows and
// columns and no border.
TEST_F(MainWindowFrame, NavigationTableHoldsRadiosButtonsInformationAndPages) {
  RecordingMainWindow &w = *window;
  Gtk::Table &table = *w.navigation_table;
  EXPECT_TRUE(table.get_homogeneous());
  guint rows = 0, columns = 0;
  // Reads the table's row and column counts as GObject properties; the argument list must end in
  // nullptr.
  g_object_get(table.gobj(), "n-rows", &rows, "n-columns", &columns, nullptr);
  EXPECT_EQ(rows, 13u);
  EXPECT_EQ(columns, 5u);
  EXPECT_EQ(table.get_default_row_spacing(), 8u);
  EXPECT_EQ(table.get_default_col_spacing(), 8u);
  EXPECT_EQ(table.get_border_width(), 0u);

  // fill keeps a cell's widget stretched across its cell without claiming spare space; both also
  // claims spare space.
  const unsigned fill = GTK_FILL, both = GTK_EXPAND | GTK_FILL;
  // The information column has no member of its own, so it is reached through
  // serial_number_caption, which sits inside it.
  Gtk::Widget *information = child_holding(table, *w.serial_number_caption);
  ASSERT_NE(information, nullptr);
  const struct {
    const char *child;
    Gtk::Widget *widget;
    Attached expected;
  } cells[] = {
      {"settings", w.settings_radio, {1, 2, 0, 1, fill, 0, 0}},
      {"database", w.database_radio, {2, 3, 0, 1, fill, 0, 0}},
      {"fastener_data", w.fastener_data_radio, {3, 4, 0, 1, fill, 0, 0}},
      {"messages", w.messages_radio, {4, 5, 0, 1, fill, 0, 0}},
      {"start", w.start_radio, {0, 1, 0, 1, fill, 0, 0}},
      {"save_parameters", w.save_parameters_button, {1, 3, 1, 2, fill, 0, 0}},
      {"read_again", w.read_again_button, {3, 5, 1, 2, fill, 0, 0}},
      {"information column", information, {0, 1, 1, 13, both, fill, 0}},
      {"main_notebook", w.main_notebook, {1, 5, 2, 13, both, both, 0}},
  };
  for (const auto &cell : cells) EXPECT_EQ(attached(table, *cell.widget), cell.expected) << cell.child;
  // Nine children and nine expected cells: any extra widget attached to the table fails here even
  // if the listed ones are right.
  EXPECT_EQ(table.get_children().size(), 9u);
}

// Checks the two groups of the information column, their empty value labels, one screenshot and
// the identity entry's length limit.
TEST_F(MainWindowFrame, InformationColumnStartsEmptyAndTakesSixteenCharacters) {
  RecordingMainWindow &w = *window;
  // Each caption sits one container below its group, so its grandparent must be the group's
  // notebook.
  Gtk::Widget *wrench_group = w.serial_number_caption->get_parent()->get_parent();
  Gtk::Widget *direct_group = w.direct_mf_label->get_parent()->get_parent();
  auto *wrench = dynamic_cast<Gtk::Notebook *>(wrench_group);
  auto *direct = dynamic_cast<Gtk::Notebook *>(direct_group);
  // A dynamic_cast yields null when the grandparent is not a notebook, and the test stops before
  // dereferencing it.
  ASSERT_TRUE(wrench && direct);
  expect_states({
      {"Torque Wrench Information", wrench, true, true, 154, 189},
      {"Direct Input", direct, true, true, 159, -1},
  });
  EXPECT_EQ(tab_text(*wrench, 0), "Torque Wrench\nInformation");
  EXPECT_EQ(tab_text(*direct, 0), "Direct Input");
  for (Gtk::Notebook *group : {wrench, direct}) {
    EXPECT_FALSE(group->get_show_border());
    EXPECT_TRUE(group->get_show_tabs());
  }
  bool expand = false, fill = false;
  // expand, fill and pack start opposite to the expected answers, so a query that wrote nothing
  // would fail the checks.
  Gtk::PackType pack = Gtk::PACK_END;
  wrench->query_tab_label_packing(*wrench->get_nth_page(0), expand, fill, pack);
  EXPECT_TRUE(expand);
  EXPECT_FALSE(fill);
  Gtk::Box &column = dynamic_cast<Gtk::Box &>(*wrench->get_parent());
  // Only the Direct Input group expands, so extra height in the column goes to it and the wrench
  // group keeps its 189-pixel request.
  EXPECT_FALSE(packing(column, *wrench).expand);
  EXPECT_TRUE(packing(column, *direct).expand);

  // Every value label starts blank and takes markup, so values written later may carry formatting.
  for (Gtk::Label *value : {w.device_name_label, w.serial_number_label, w.nominal_value_label,
                            w.direct_extension_label, w.direct_alert_label, w.direct_m_minus_label, w.direct_mt_label,
                            w.direct_m_plus_label, w.direct_angle_minus_label, w.direct_angle_target_label,
                            w.direct_angle_plus_label, w.direct_mf_label, w.direct_method_label, w.direct_mode_label}) {
    EXPECT_EQ(value->get_text(), "");
    EXPECT_TRUE(value->get_use_markup());
  }
  EXPECT_EQ(w.direct_m_minus_caption->get_text(), "M-");
  EXPECT_EQ(w.serial_number_caption->get_text(), "Serial Number");
  Gtk::Table &direct_table = dynamic_cast<Gtk::Table &>(*direct->get_nth_page(0));
  EXPECT_EQ(attached(direct_table, *w.direct_extension_label), (Attached{1, 2, 4, 5, GTK_EXPAND | GTK_FILL, 0, 0}));
  EXPECT_EQ(attached(direct_table, *w.direct_method_label), (Attached{0, 2, 1, 2, GTK_FILL, 0, 0}));

  // Taken after the checks and before typing, so the picture shows the window exactly as built.
  gui::screenshot("main_window", GTK_WIDGET(w.gobj()));

  Gtk::Entry &entry = *w.identity_number_entry;
  EXPECT_EQ(entry.get_text(), "");
  EXPECT_FALSE(entry.get_has_frame());
  EXPECT_FALSE(entry.get_activates_default());
  EXPECT_EQ(entry.get_width_chars(), 16);
  // Seventeen letters are typed but only sixteen stay: Q, the seventeenth, is refused, matching
  // the width of 16 characters.
  type_into(w, entry, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(entry.get_text(), "ABCDEFGHIJKLMNOP");
}

// Builds and destroys the window twice to show construction calls no handler, teardown leaves no
// dangling handler and GTK reports no complaint.
TEST(MainWindowLifecycle, BuiltAndDestroyedTwiceWithoutAHandlerOrAComplaint) {
  GUI_REQUIRE_DISPLAY();
  // Cleared first so only complaints raised during these two rounds are compared at the end.
  gui::complaints().clear();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto window = std::make_unique<RecordingMainWindow>();
    gui::settle();
    // Construction and the first settle must reach no handler of the window class.
    EXPECT_EQ(window->calls, std::vector<std::string>());
    // the window class would now switch pages; the notebooks lose them again in the teardown
    window->main_notebook->set_current_page(int(MainPage::fastener_data));
    gui::settle();
    // One explicit page switch reaches the window's handler exactly once; the record is then
    // cleared for the teardown.
    EXPECT_EQ(window->calls, std::vector<std::string>{"on_main_notebook_switch_page"});
    window->calls.clear();
    // A switch after the window class is gone would call into it, and the test would not survive.
    std::vector<guint> switched;
    // This handler belongs to the test, not the window class, and `switched` outlives the window,
    // so it can safely record switches made while the window is torn down.
    window->main_notebook->signal_switch_page().connect(
        [&switched](GtkNotebookPage *, guint page) { switched.push_back(page); });
    window.reset();
    gui::settle();
    // An empty list means the teardown never switched a page, so the round would not prove that
    // switches after destruction stay harmless.
    EXPECT_FALSE(switched.empty()) << "the teardown switched no page";
  }
  EXPECT_EQ(gui::complaints(), std::vector<std::string>());
}

// Installs a small catalogue before building the window and checks that titles, labels, tab texts
// and tooltips are translated while texts outside it and empty labels are left as they are.
TEST(MainWindowLanguage, TextsComeFromTheCatalogueAndEmptyLabelsStayEmpty) {
  GUI_REQUIRE_DISPLAY();
  gui::complaints().clear();
  TestCatalogue catalogue({
      {"Corvanteril", "Corvanteril (de)"},
      {"Start", "Anfang"},
      {"Torque Wrench\nInformation", "Schl\xc3\xbcssel\nInformation"},
      {"copy sequence from wrench to databse", "Ablauf vom Schl\xc3\xbcssel in die Datenbank kopieren"},
      {"connencted device data only", "nur Daten des verbundenen Ger\xc3\xa4ts"},
  });
  // Built after the catalogue exists, so every lookup made during construction goes through it.
  RecordingMainWindow w;
  gui::settle();
  EXPECT_EQ(w.get_title(), "Corvanteril (de)");
  EXPECT_EQ(w.start_radio->get_label(), "Anfang");
  EXPECT_EQ(tab_text(*dynamic_cast<Gtk::Notebook *>(w.serial_number_caption->get_parent()->get_parent()), 0),
            "Schl\xc3\xbcssel\nInformation");
  EXPECT_EQ(tip_of(*w.wrench_to_database_button), "Ablauf vom Schl\xc3\xbcssel in die Datenbank kopieren");
  EXPECT_EQ(item_tip_of(*w.wrench_to_database_button), "Ablauf vom Schl\xc3\xbcssel in die Datenbank kopieren");
  EXPECT_EQ(w.connected_device_only_check->get_label(), "nur Daten des verbundenen Ger\xc3\xa4ts");
  EXPECT_EQ(w.serial_number_caption->get_text(), "Serial Number");  // not in the catalogue
  for (Gtk::Label *empty : {w.device_name_label, w.serial_number_label, w.direct_mode_label})
    EXPECT_EQ(empty->get_text(), "");
  // Translating texts must not fire any handler of the window class.
  EXPECT_TRUE(w.calls.empty());
  EXPECT_EQ(gui::complaints(), std::vector<std::string>());
}

// Covers the tab texts, tooltips and placeholder values of the inner pages, and checks that an
// empty label is never looked up.
TEST(MainWindowLanguage, PageTextsAndPlaceholdersAreLookedUpButEmptyValuesAreNot) {
  GUI_REQUIRE_DISPLAY();
  gui::complaints().clear();
  TestCatalogue catalogue({
      {"Direct Presets", "Direktvorgaben"},
      {"reset loads counter at next save", "Lastz\xc3\xa4hler beim n\xc3\xa4" "chsten Speichern zur\xc3\xbc" "cksetzen"},
      {"Load Counter", "Lastz\xc3\xa4hler"},
      {"save edited messages at device as acknowledged", "Meldungen quittiert speichern"},
      {"...", "\xe2\x80\xa6"},
      {"unknown", "unbekannt"},
      {"BIT5: FLAG CAL LOCK", "BIT5: KALIBRIERSPERRE"},
      {"slott attributes editable", "Slot-Eigenschaften \xc3\xa4nderbar"},
  });
  RecordingMainWindow w;
  gui::settle();
  // The preset panel's nearest notebook ancestor carries the tab text to check.
  Gtk::Notebook &presets = *ancestor<Gtk::Notebook>(*w.preset_panel);
  EXPECT_EQ(tab_text(presets, 0), "Direktvorgaben");
  // The literal is split after each escape because a hex escape would otherwise swallow the
  // letters c that follow it.
  EXPECT_EQ(tip_of(*w.reset_loads_check), "Lastz\xc3\xa4hler beim n\xc3\xa4" "chsten Speichern zur\xc3\xbc" "cksetzen");
  EXPECT_EQ(tab_text(*ancestor<Gtk::Notebook>(*w.load_total_label), 0), "Lastz\xc3\xa4hler");
  EXPECT_EQ(item_tip_of(*w.save_messages_button), "Meldungen quittiert speichern");
  // The same placeholder text is translated in both labels that show it.
  EXPECT_EQ(w.lock_answer_label->get_text(), "\xe2\x80\xa6");
  EXPECT_EQ(w.database_path_label->get_text(), "\xe2\x80\xa6");
  EXPECT_EQ(w.locking_state_label->get_text(), "unbekannt");
  EXPECT_EQ(w.flag_bit5_check->get_label(), "BIT5: KALIBRIERSPERRE");
  EXPECT_EQ(w.slot_attributes_editable_toggle->get_label(), "Slot-Eigenschaften \xc3\xa4nderbar");
  // the catalogue's header is filed under the empty text: an empty label must not show it
  EXPECT_EQ(w.reset_loads_check->get_label(), "");
  for (Gtk::Label *empty : {w.version_label, w.load_total_label, w.top_load3_date_label})
    EXPECT_EQ(empty->get_text(), "");
  // Translation fires no handler and raises no GTK complaint here either.
  EXPECT_TRUE(w.calls.empty());
  EXPECT_EQ(gui::complaints(), std::vector<std::string>());
}

}  // namespace
