// The two language combo boxes on a bare window: filled from the language database and the
// setting without running their handlers, a program language chosen, wrench languages chosen
// and built; and a sheet of the built-in block's glyphs for a person to look at.

#include "app/language_combos.h"

#include "datastore/language_test_db.h"

#include <gtest/gtest.h>

#include "ui_language.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/treemodel.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"

namespace {

// The texts of a combo box's rows, read from its model: choosing rows would run the handlers.
std::vector<std::string> rows_of(Gtk::ComboBoxText &combo) {
  std::vector<std::string> rows;
  for (const Gtk::TreeRow &row : combo.get_model()->children()) {
    Glib::ustring text;
    row.get_value(0, text);
    rows.push_back(text);
  }
  return rows;
}

// A bare window with the two combo boxes and their connections, as the main window keeps them.
struct ComboWindow {
  ComboWindow() {
    for (Gtk::Widget *w : std::initializer_list<Gtk::Widget *>{&program_caption, &program_language, &wrench_caption,
                                                               &wrench_language})
      box.pack_start(*w, Gtk::PACK_SHRINK);
    box.set_border_width(8);
    window.add(box);
    window.set_default_size(320, -1);
  }
  ~ComboWindow() {
    program_connection.disconnect();
    wrench_connection.disconnect();
  }
  Gtk::Window window;
  Gtk::VBox box{false, 4};
  Gtk::Label program_caption{"Program Language"}, wrench_caption{"Wrench Language"};
  Gtk::ComboBoxText program_language, wrench_language;
  sigc::connection program_connection, wrench_connection;
  LanguageCombos combos{program_language, wrench_language, program_connection, wrench_connection, &window};
};

class LanguageCombosGui : public LanguageTestDb {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    LanguageTestDb::SetUp();
    gui::complaints().clear();
    // Made only now: widgets need the toolkit started.
    bench = std::make_unique<ComboWindow>();
    bench->window.show_all();
    gui::settle();
    setenv("LANGUAGE", "xx", 1);
  }
  void TearDown() override {
    bench.reset();
    LanguageTestDb::TearDown();
  }

  // Put back when the test ends: the tests choose program languages.
  const SavedLanguage saved_language;

  std::string init(const std::string &locale) {
    ::testing::internal::CaptureStdout();
    init_languages(locale);
    return ::testing::internal::GetCapturedStdout();
  }
  std::string fill(bool with_none) {
    ::testing::internal::CaptureStdout();
    fill_language_combos(bench->combos, with_none);
    return ::testing::internal::GetCapturedStdout();
  }
  std::string store_setting(const std::string &value) {
    return main_sql("delete from global_settings; insert into global_settings values (7, 'corvanteril', 'lang', '" +
                    value + "')");
  }
  std::string setting() { return main_sql("select wert from global_settings where userid=7 and name='lang'"); }

  std::unique_ptr<ComboWindow> bench;
  Gtk::ComboBoxText &program_language() { return bench->program_language; }
  Gtk::ComboBoxText &wrench_language() { return bench->wrench_language; }
};

TEST_F(LanguageCombosGui, FillListsAndChoosesWithoutRunningTheHandlers) {
  init("de_DE.UTF-8");
  language_store.language_header = {9, 9, 9, 9, 9, 9, 9, 9};
  language_store.language_data_length = 50;
  std::fill_n(language_store.language_data.begin(), 50, 0x11);

  std::string out = fill(true);
  EXPECT_EQ(rows_of(wrench_language()), (std::vector<std::string>{"--", "DE", "NL", "EN", "FR", "ES", "IT"}));
  EXPECT_EQ(wrench_language().get_active_text(), "DE");
  EXPECT_EQ(rows_of(program_language()),
            (std::vector<std::string>{"Deutsch", "Englisch", "Spanisch", "Französisch", "Italienisch",
                                      "Niederländisch", "System default (de_DE.UTF-8:de)"}));
  EXPECT_EQ(program_language().get_active_row_number(), 6) << "an empty setting: System default";
  EXPECT_STREQ(std::getenv("LANGUAGE"), "xx") << "start-up applied it already";
  EXPECT_TRUE(std::all_of(language_store.language_data.begin(), language_store.language_data.end(),
                          [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(language_store.language_header[0], 9);
  EXPECT_EQ(language_store.language_data_length, 50u);
  EXPECT_EQ(out.find("SQL: tabname"), std::string::npos) << "a block was built: " << out;
  EXPECT_EQ(out.find("set lang to"), std::string::npos) << "the restart handler ran: " << out;
  EXPECT_TRUE(boxes.empty());
  gui::screenshot("language_combos", GTK_WIDGET(bench->window.gobj()));

  // A refill that changes the active program language stores and asks nothing either.
  ASSERT_EQ(store_setting("en"), "");
  out = fill(false);
  EXPECT_EQ(rows_of(wrench_language()).front(), "DE");
  EXPECT_EQ(program_language().get_active_text(), "Englisch");
  EXPECT_STREQ(std::getenv("LANGUAGE"), "en");
  EXPECT_NE(out.find("Global_Settings langage :en\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("set lang to"), std::string::npos) << out;
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(setting(), "en\n");
  EXPECT_TRUE(gui::complaints().empty()) << gui::complaints().front();
}

TEST_F(LanguageCombosGui, StoredLanguageNoLongerListed) {
  ASSERT_EQ(language_sql("update language set win32_map=NULL where lkz in ('FR', 'ES', 'IT', 'NL')"), "");
  init("de_DE.UTF-8");
  ASSERT_EQ(store_setting("fr"), "");
  fill(false);
  EXPECT_EQ(rows_of(program_language()),
            (std::vector<std::string>{"Deutsch", "Englisch", "System default (de_DE.UTF-8:de)"}));
  EXPECT_EQ(program_language().get_active_row_number(), -1);
  EXPECT_STREQ(std::getenv("LANGUAGE"), "fr") << "the stored code is applied all the same";
  EXPECT_EQ(rows_of(wrench_language()).size(), 6u) << "the wrench list keeps the languages without win32_map";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LanguageCombosGui, ChoosingSystemDefault) {
  init("de_DE.UTF-8");
  ASSERT_EQ(store_setting("en"), "");
  fill(false);
  ASSERT_EQ(program_language().get_active_text(), "Englisch");
  ::testing::internal::CaptureStdout();
  user::choose_item(program_language(), 6);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "set lang to :syslanguage\n");
  EXPECT_EQ(setting(), "syslanguage\n");
  EXPECT_STREQ(std::getenv("LANGUAGE"), "de");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].request.type, dialog_info);
  EXPECT_EQ(boxes[0].request.text, "Please restart the program due to changed language");
  EXPECT_TRUE(boxes[0].request.with_parent) << "the box belongs to the window";
}

TEST_F(LanguageCombosGui, ChoosingWrenchLanguagesBuildsThem) {
  ASSERT_EQ(language_sql("create table fontmap_small_NL as select * from fontmap_small_EN;"
                         "create table fontmap_big_NL as select * from fontmap_big_EN;"
                         "create table texte_NL as select * from texte_EN;"),
            "");
  init("de_DE.UTF-8");
  fill(true);
  const std::vector<std::string> rows = rows_of(wrench_language());
  auto choose = [&](const std::string &code) {
    user::choose_item(wrench_language(), int(std::find(rows.begin(), rows.end(), code) - rows.begin()));
  };
  choose("EN");
  EXPECT_EQ(chosen_wrench_language(wrench_language()), language_key("EN"));
  EXPECT_EQ(language_store.language_header[4], 'E');
  EXPECT_FALSE(language_store.built_language_block(language_key("EN")).data.empty());

  // A choice the list does not hold leaves no row active and builds nothing, nor does "--"; the
  // rows still stand for their own languages afterwards.
  choose_wrench_language(wrench_language(), language_key("XY"));
  EXPECT_EQ(wrench_language().get_active_row_number(), -1);
  EXPECT_EQ(chosen_wrench_language(wrench_language()), 0);
  choose("--");
  EXPECT_EQ(chosen_wrench_language(wrench_language()), language_none_key);
  EXPECT_EQ(language_store.language_header[4], 'E');
  EXPECT_EQ(language_store.wrench_languages.size(), rows.size());
  choose("NL");
  EXPECT_EQ(language_store.language_header[4], 'N');
  EXPECT_EQ(language_store.built_key, language_key("NL"));
  choose_wrench_language(wrench_language(), language_key("EN"));
  EXPECT_EQ(wrench_language().get_active_text(), "EN");
  EXPECT_EQ(language_store.built_key, language_key("EN"));
  EXPECT_TRUE(boxes.empty());

  // DE has no tables here: its build is refused with the database's error, and nothing is offered.
  choose("DE");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].open_database, "main");
  EXPECT_TRUE(language_store.built_language_block(language_key("DE")).data.empty());
}

TEST_F(LanguageCombosGui, UnusableLanguageDatabase) {
  language_database_file = dir + "/missing/norvane_i18n.db";
  init("de_DE.UTF-8");
  fill(true);
  EXPECT_EQ(rows_of(wrench_language()), (std::vector<std::string>{"--", "DE"}));
  EXPECT_EQ(wrench_language().get_active_text(), "DE");
  EXPECT_TRUE(language_store.builtin_flag);
  EXPECT_TRUE(rows_of(program_language()).empty());
  // The built-in block stands in for DE: choosing it again builds nothing and shows nothing more.
  const size_t shown = boxes.size();
  user::choose_item(wrench_language(), 0);
  user::choose_item(wrench_language(), 1);
  EXPECT_EQ(boxes.size(), shown);
}

// The built-in block's two fonts and a few of its texts drawn with the small font, enlarged.
TEST(BuiltinLanguageGui, GlyphSheet) {
  GUI_REQUIRE_DISPLAY();
  const int scale = 3, gap = 2;
  const int small_w = 16 * (8 + gap), small_h = 8 * (16 + gap);
  const int big_w = 16 * (16 + gap), big_h = 6 * (32 + gap);
  const char *texts[] = {"Ausl{send", "Drehmoment", "}berlast", "Temperatur 0`C", "@{}`"};
  const int text_h = int(std::size(texts)) * (16 + gap);
  const int width = (small_w + big_w + gap) * scale, height = (std::max(small_h, big_h) + gap + text_h) * scale;
  Glib::RefPtr<Gdk::Pixbuf> sheet = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, width, height);
  sheet->fill(0xFFFFFFFF);
  guint8 *pixels = sheet->get_pixels();
  const int stride = sheet->get_rowstride();
  auto dot = [&](int x, int y, bool grey) {
    for (int dy = 0; dy < scale; ++dy)
      for (int dx = 0; dx < scale; ++dx) {
        guint8 *p = pixels + (y * scale + dy) * stride + (x * scale + dx) * 3;
        p[0] = p[1] = p[2] = grey ? 0xDD : 0x00;
      }
  };
  // A glyph at (x, y): set pixels black, its cell's background grey.
  auto glyph = [&](const uint8_t *g, int bytes_per_row, int rows, int x, int y) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < bytes_per_row * 8; ++c) dot(x + c, y + r, !(g[r * bytes_per_row + c / 8] >> (7 - c % 8) & 1));
  };
  for (int code = 0; code < 128; ++code)
    glyph(builtin_language_data + code * 16, 1, 16, code % 16 * (8 + gap), code / 16 * (16 + gap));
  for (int i = 0; i < 96; ++i)
    glyph(builtin_language_data + 2048 + i * 64, 2, 32, small_w + gap + i % 16 * (16 + gap), i / 16 * (32 + gap));
  int y = std::max(small_h, big_h) + gap;
  for (const char *text : texts) {
    for (int i = 0; text[i]; ++i) glyph(builtin_language_data + uint8_t(text[i]) * 16, 1, 16, i * 8, y);
    y += 16 + gap;
  }
  Gtk::Window window;
  Gtk::Image image(sheet);
  window.add(image);
  window.show_all();
  EXPECT_NE(gui::screenshot("builtin_language_glyphs", GTK_WIDGET(window.gobj())), "");
}

}  // namespace
