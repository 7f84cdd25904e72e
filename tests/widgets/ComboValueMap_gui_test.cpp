// Text combo boxes set and read by key, on real combo boxes.

#include "widgets/ComboValueMap.h"

#include <gtest/gtest.h>  // before gui_support.h: X11's None macro from gdkx.h breaks gtest's own None

#include "gui_support.h"

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/window.h>

#include <string>

namespace {

// The map below lists these out of order; fill sorts rows by key, so cumulate_time, cumulate_date,
// cumulate_week land on rows 0, 1, 2.
enum cumulation_mode { cumulate_time, cumulate_date, cumulate_week };

// Counts the "changed" signals of a combo box.
struct ChangedCount {
  // The lambda holds this, so the counter must stay in place for as long as the combo box can
  // emit.
  explicit ChangedCount(Gtk::ComboBox &combo) {
    combo.signal_changed().connect([this] { ++count; });
  }
  int count = 0;
};

TEST(ComboValueMapGui, SetAndReadByKey) {
  GUI_REQUIRE_DISPLAY();
  // Cleared first so the final check sees only complaints raised by this test.
  gui::complaints().clear();
  Gtk::Window window;
  Gtk::VBox box;
  Gtk::ComboBoxText cumulation, extension, language, level;
  for (Gtk::ComboBoxText *combo : {&cumulation, &extension, &language, &level}) box.pack_start(*combo);
  window.add(box);

  using Cumulation = ComboValueMap<cumulation_mode>;
  const Cumulation::Map cumulations{{cumulate_week, "Week"}, {cumulate_time, "Time"}, {cumulate_date, "Date"}};
  Cumulation::fill(cumulation, cumulations);
  EXPECT_EQ(cumulation.get_active_row_number(), -1) << "fill chooses nothing";
  // No row chosen reads as the value-initialized key, here cumulate_time, the enumerator equal to
  // zero.
  EXPECT_EQ(Cumulation::get_active_key(cumulation, cumulations), cumulate_time) << "nothing chosen reads as the default";
  Cumulation::set_active_key(cumulation, cumulations, cumulate_week);
  EXPECT_EQ(cumulation.get_active_row_number(), 2) << "rows in key order";
  EXPECT_EQ(cumulation.get_active_text(), "Week");
  EXPECT_EQ(Cumulation::get_active_key(cumulation, cumulations), cumulate_week);

  using Extension = ComboValueMap<float>;
  const Extension::Map extensions{{0.0f, "none"}, {19.0f, "19 mm"}, {25.5f, "25.5 mm"}};
  Extension::fill(extension, extensions);
  Extension::set_active_key(extension, extensions, 19.0f);
  EXPECT_EQ(extension.get_active_row_number(), 1);
  EXPECT_EQ(Extension::get_active_key(extension, extensions), 19.0f);
  // Guards that the nearby float really differs from 19.0f, or the next step would test nothing.
  ASSERT_NE(19.000001f, 19.0f);
  Extension::set_active_key(extension, extensions, 19.000001f);
  EXPECT_EQ(extension.get_active_row_number(), -1) << "only the exactly equal value matches";
  // The unmatched key reads as 0.0f, which here happens to equal the "none" key.
  EXPECT_EQ(Extension::get_active_key(extension, extensions), 0.0f);

  using Language = ComboValueMap<std::string>;
  const Language::Map languages{{"de", "Deutsch"}, {"en", "English"}, {"fr", "Français"}};
  Language::fill(language, languages);
  Language::set_active_key(language, languages, "DE");
  EXPECT_EQ(language.get_active_row_number(), -1) << "keys are compared byte for byte";
  // The default is the empty string even though the first key is "de", so the default is not the
  // first row.
  EXPECT_EQ(Language::get_active_key(language, languages), "");
  Language::set_active_key(language, languages, "de");
  EXPECT_EQ(language.get_active_row_number(), 0);
  EXPECT_EQ(Language::get_active_key(language, languages), "de");

  using Level = ComboValueMap<int>;
  const Level::Map levels{{1, "1"}, {2, "2"}, {5, "5"}};
  Level::fill(level, levels);
  Level::set_active_key(level, levels, 5);
  // A row the map does not reach (the combo box changed behind the map's back) reads as the default.
  level.append_text("beyond the map");
  // Row 3 lies past the map's three rows (0 to 2).
  level.set_active(3);
  EXPECT_EQ(Level::get_active_key(level, levels), 0);
  Level::set_active_key(level, levels, 2);

  window.show_all();
  gui::screenshot("combo_value_map", GTK_WIDGET(window.gobj()));
  EXPECT_EQ(cumulation.get_active_text(), "Week");
  EXPECT_EQ(language.get_active_text(), "Deutsch");
  EXPECT_EQ(level.get_active_text(), "2");
  // gtest evaluates the streamed message only on failure, so front() is reached only when the list
  // is non-empty.
  EXPECT_TRUE(gui::complaints().empty()) << gui::complaints().front();
}

TEST(ComboValueMapGui, ChangedOnlyWhenTheRowChanges) {
  GUI_REQUIRE_DISPLAY();
  Gtk::ComboBoxText combo;
  using Level = ComboValueMap<int>;
  const Level::Map levels{{0, "off"}, {1, "coarse"}, {7, "finest"}};
  Level::fill(combo, levels);
  // Made after fill, so signals from filling are not counted.
  ChangedCount changed(combo);

  struct Step { int key, row, signals; };
  // Each step is a key, its expected row and the expected number of "changed" signals. Repeating
  // key 1 emits nothing. Key 3 is absent, so the row goes from 2 to -1 with one signal, and
  // repeating it emits nothing.
  for (const Step &s : {Step{1, 1, 1}, Step{1, 1, 0}, Step{7, 2, 1}, Step{3, -1, 1}, Step{3, -1, 0}, Step{0, 0, 1}}) {
    const int before = changed.count;
    Level::set_active_key(combo, levels, s.key);
    EXPECT_EQ(combo.get_active_row_number(), s.row) << "key " << s.key;
    EXPECT_EQ(changed.count - before, s.signals) << "key " << s.key;
  }
  Level::fill(combo, levels);
  EXPECT_EQ(combo.get_active_row_number(), -1) << "a new fill chooses nothing again";
}

}  // namespace
