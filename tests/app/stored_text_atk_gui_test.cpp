// Names that other programs stored in their code page, on each road by which the windows hand a
// stored text to the toolkit: the real question and message boxes, a combo, a search field and its
// rows. The program runs with the accessibility module loaded (GTK_MODULES=gail) and everything on
// screen is read as a screen reader reads it. The accessibility bridge ends the process on a text that
// is no UTF-8, so every text a reader gets must be UTF-8, each stray byte shown as one "?", and
// neither the toolkit nor GLib may complain.

#include "app/main_window/main_corvan.h"

#include "app/assembly_slot.h"
#include "app/cv_easy.h"
#include "app/dialog_answer.h"
#include "app/frage_dialog.h"
#include "app/JointSettingsRow.h"
#include "app/SequenceRows.h"
#include "datastore/program_languages.h"
#include "devicelink/CorvanStateMachine.h"

#include <atk/atk.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "window_work_dir.h"

#include "plugged_wrench.h"
#include "test_window.h"

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "user_input.h"
#include "app/infrastructure_setup_parts.h"
#include "app/plant_window.h"

namespace {

// What a screen reader reads of `object` and all below it: names, descriptions and texts.
void read_accessible(AtkObject *object, std::vector<std::string> &texts, int depth = 0) {
  if (!object || depth > 40) return;
  if (const char *name = atk_object_get_name(object)) texts.emplace_back(name);
  if (const char *description = atk_object_get_description(object)) texts.emplace_back(description);
  if (ATK_IS_TEXT(object))
    if (gchar *text = atk_text_get_text(ATK_TEXT(object), 0, -1)) {
      texts.emplace_back(text);
      g_free(text);
    }
  const int children = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < children; ++i)
    if (AtkObject *child = atk_object_ref_accessible_child(object, i)) {
      read_accessible(child, texts, depth + 1);
      g_object_unref(child);
    }
}

std::vector<std::string> read_widget(Gtk::Widget &widget) {
  std::vector<std::string> texts;
  AtkObject *object = gtk_widget_get_accessible(widget.gobj());
  EXPECT_TRUE(object && !ATK_IS_NO_OP_OBJECT(object)) << "the accessibility module is not loaded";
  read_accessible(object, texts);
  return texts;
}

// What a screen reader reads of every window on screen.
std::vector<std::string> read_screen() {
  std::vector<std::string> texts;
  for (Gtk::Window *window : Gtk::Window::list_toplevels())
    if (window->is_visible()) {
      const std::vector<std::string> read = read_widget(*window);
      texts.insert(texts.end(), read.begin(), read.end());
    }
  return texts;
}

bool any_holds(const std::vector<std::string> &texts, const std::string &part) {
  for (const std::string &text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

// The texts that are no UTF-8: what the bridge would end the process on.
std::vector<std::string> not_utf8(const std::vector<std::string> &texts) {
  std::vector<std::string> bad;
  for (const std::string &text : texts)
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) bad.push_back(text);
  return bad;
}

// The user at the real boxes: each box on screen is read as a screen reader reads it, then answered,
// Yes to a question and OK to a message, its screenshot written as <shots>_box<n>. Gives up after some
// 20 s.
class ReadingUser {
 public:
  explicit ReadingUser(std::string shots) : shots_(std::move(shots)) {
    connection_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &ReadingUser::look), 30);
  }
  ~ReadingUser() { connection_.disconnect(); }
  // The texts read of each box, in order.
  std::vector<std::vector<std::string>> boxes;

 private:
  bool look() {
    if (++ticks_ > 700) {
      ADD_FAILURE() << "a box was never answered";
      return false;
    }
    for (Gtk::Window *w : Gtk::Window::list_toplevels()) {
      auto *dialog = dynamic_cast<Gtk::Dialog *>(w);
      const bool box = dynamic_cast<Gtk::MessageDialog *>(w) || dynamic_cast<frage_dialog *>(w);
      if (!box || !dialog->is_visible() || answered_.count(dialog->gobj())) continue;
      boxes.push_back(read_widget(*dialog));
      EXPECT_FALSE(gui::screenshot(shots_ + "_box" + std::to_string(boxes.size()), GTK_WIDGET(dialog->gobj())).empty());
      answered_.insert(dialog->gobj());
      const bool message = dynamic_cast<Gtk::MessageDialog *>(dialog);
      dialog->response(message ? Gtk::RESPONSE_OK : Gtk::RESPONSE_YES);
      return true;
    }
    return true;
  }
  std::string shots_;
  sigc::connection connection_;
  std::set<void *> answered_;
  int ticks_ = 0;
};

// Every log message a complaint, whatever its domain: the accessibility module logs as well.
class Complaints {
 public:
  Complaints() : old_(g_log_set_default_handler(gui::record_complaint, nullptr)) { gui::complaints().clear(); }
  ~Complaints() { g_log_set_default_handler(old_, nullptr); }

 private:
  GLogFunc old_;
};

// One road: the rows that put a stored name on it (sqlite3 scripts on the main and the language
// database), the user's acts on the standard mode's window, and what a reader then finds shown.
struct Road {
  const char *name;
  const char *rows;
  const char *language_rows;
  std::function<void(TestWindow &)> act;
  // Read in the boxes, or in the window where no box comes.
  std::string shown;
};

void choose_fastener(TestWindow &w, int id) {
  for (const cH_RowDataBase &row : w.tree_fasteners->getStore()->getModel().get_lines())
    if (dynamic_cast<const JointSettingsRow &>(*row).fastener_id == id) user::choose_row(*w.tree_fasteners, row);
}

void open_sequence(TestWindow &w, int id) {
  for (const cH_RowDataBase &row : w.tree_sequences->getStore()->getModel().get_lines())
    if (static_cast<const SequenceListRow &>(*row).id() == id) user::choose_row(*w.tree_sequences, row);
  ASSERT_EQ(w.current_sequence_id, id);
}

void PrintTo(const Road &road, std::ostream *out) { *out << road.name; }

const char *const fastener_row =
    "insert into joint_setting (id,name,unit,method,tolerance_fun,torque,angle,tol_lower,tol_upper,attention,"
    "extension,joining_torque,tolerance_fun_angle,tol_lower_angle,tol_upper_angle,deleted) "
    "values (5,'M8',0,1,1,45,NULL,25,25,80,19.5,0,0,0,0,'false');";

const Road roads[] = {
    {"QuestionNamesTheSequenceUsingAFastener",
     "insert into sequence (id,name,deleted) values (2,X'466f6c676580e4df','false');"
     "insert into sequence_joints values (2,1,5);",
     "",
     [](TestWindow &w) {
       choose_fastener(w, 5);
       user::click(w.delete_fastener_button);
     },
     "Affected sequence: Folge???"},
    {"BoxListsTheStepsRunningASequence",
     "insert into sequence (id,name,deleted) values (2,'Doors','false');"
     "insert into sequence_joints values (2,1,5);"
     "insert into p_infr_process_step (id,step,seq_id,inf_id) values (1,X'5363687269747480e4df',2,1);",
     "",
     [](TestWindow &w) {
       ASSERT_NO_FATAL_FAILURE(open_sequence(w, 2));
       user::click(w.delete_sequence_button);
     },
     "Schritt???"},
    {"ProgramLanguageComboShowsAStoredLanguageName", "",
     "insert into language values ('ES',X'45737061f16f6c','es');", [](TestWindow &) {}, "Espa?ol"},
};

class StoredNameRoad : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    work.enter();
    if (HasFatalFailure()) return;
    WindowWorkDir::create_schema();
    const char *source = std::getenv("NORVANE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(work.sql(std::string(".read ") + source + "/data/sql/infrastructure_tables.sql"), "");
    current_user_id = -1;
    install_dialog_boxes();
  }
  void TearDown() override {
    window.reset();
    gui::settle();
    work.leave();
  }
  WindowWorkDir work;
  std::unique_ptr<TestWindow> window;
};

TEST_P(StoredNameRoad, ShowsAMarkPerByteThatIsNoUtf8AndEveryTextAReaderGetsIsUtf8) {
  const Road &road = GetParam();
  ASSERT_EQ(work.sql(std::string(fastener_row) + road.rows), "");
  if (*road.language_rows) {
    ASSERT_EQ(sqlite3_cli(work.dir + "/norvane_i18n.db", road.language_rows), "");
  }
  ASSERT_TRUE(init_languages("en_US.UTF-8"));
  Complaints complaints;
  ReadingUser user(std::string("stored_name_") + road.name);
  window = std::make_unique<TestWindow>(UsageMode::standard);
  window->stop_idle();
  ASSERT_TRUE(window->database_usable());
  window->show();
  gui::settle();
  user::click(window->database_radio);
  ASSERT_NO_FATAL_FAILURE(road.act(*window));
  gui::settle();

  std::vector<std::string> texts = read_screen();
  for (const std::vector<std::string> &box : user.boxes) texts.insert(texts.end(), box.begin(), box.end());
  EXPECT_TRUE(any_holds(texts, road.shown)) << road.shown;
  EXPECT_EQ(not_utf8(texts), std::vector<std::string>{});
  EXPECT_EQ(gui::complaints(), std::vector<std::string>{});
  EXPECT_FALSE(gui::screenshot(std::string("stored_name_") + road.name, GTK_WIDGET(window->gobj())).empty());
}

INSTANTIATE_TEST_SUITE_P(Roads, StoredNameRoad, ::testing::ValuesIn(roads),
                         [](const testing::TestParamInfo<Road> &info) { return std::string(info.param.name); });

// Easy mode with the wrench on the line: the process step, its sequence and the terminal's cell
// carry names in a code page, and the wrench lacks the step's sequence.
class StoredNamesAtTheSlot : public PlantWindow {
 protected:
  void TearDown() override {
    if (window) window->stop_idle();
    window.reset();
    gui::settle();
    wrench.unplug();
    PlantWindow::TearDown();
  }
  PluggedWrench wrench;
};

TEST_F(StoredNamesAtTheSlot, PlayWithAWrenchLackingTheSequenceShowsTheNamesMarked) {
  execute_statement("update sequence set name=X'466f6c676580e4df' where id=2;"
                    "update p_infr_process_step set step=X'4669748064f6f2' where id=2;"
                    "update p_infr_cell set name=X'5061696e74a073686f70' where id=7;");
  wrench.plug("[device]\ntype = 21\nserial = 204513\nrange = 20000\nnominal = 200000\nname = Q87\n"
                  "language = DE\n[image]\ntime_base = 1767600000\n"
                  "[fastener]\nname = M8\nattention = 80\ntarget = 45000\nmode = 2\ntol_torque = 1\nupper = 3277\n"
                  "lower = 3277\nextension = 19\n[sequence]\nname = Wheels\nsteps = 0 0 0\n",
              PluggedWrench::options_in(work.dir));
  install_dialog_boxes();
  set_dialog_answerer({});
  Complaints complaints;
  ReadingUser user("stored_names_at_the_slot");
  testing::internal::CaptureStdout();
  window = easy_window();
  window->show();
  assembly_slot &slot = *window->easy_frame->slot;
  const bool ready = gui::wait_until([&] { return slot.get_state() == 1; }, 60000);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ready);
  user::choose_by_typing(*slot.step_combo, "Fit");
  ASSERT_EQ(slot.step_combo->current_value(), 2);
  user::click(slot.play_button);
  ASSERT_TRUE(gui::wait_until([&] { return !user.boxes.empty(); }, 10000));
  gui::settle();

  std::vector<std::string> texts = read_screen();
  for (const std::vector<std::string> &box : user.boxes) texts.insert(texts.end(), box.begin(), box.end());
  for (const char *shown : {"(2:Folge?\?\?) used by this process is not contained", "Fit?d??", "Paint?shop"})
    EXPECT_TRUE(any_holds(texts, shown)) << shown;
  EXPECT_EQ(slot.step_combo->entry_text(), "Fit?d??");
  EXPECT_EQ(not_utf8(texts), std::vector<std::string>{});
  EXPECT_EQ(gui::complaints(), std::vector<std::string>{});
  EXPECT_FALSE(gui::screenshot("stored_names_at_the_slot", GTK_WIDGET(window->gobj())).empty());
}

// The setup page's search fields: a wrench type and a cell other programs stored in a code page are
// offered and shown marked, and a new wrench of the chosen type keeps the type's stored bytes.
class StoredNamesOnTheSetupPage : public SetupPage {};

TEST_F(StoredNamesOnTheSetupPage, SearchFieldsOfferTheNamesMarkedAndANewWrenchKeepsTheChosenTypesBytes) {
  execute_statement("insert into devices (serno,date,type) values (100,'2026-01-06',X'5138378041');"
                    "insert into p_infr_cell (id,name) values (8,X'5A656C6C65E4');");
  page->refresh(&connection);
  Complaints complaints;
  open(*page->wrench_expander);
  user::choose_by_typing(*page->wrench_serial_combo, "100");
  EXPECT_EQ(page->wrench_type_combo->entry_text(), "Q87?A");
  type(page->wrench_cell_combo->get_combo(), "Zelle");
  EXPECT_EQ(offered(page->wrench_cell_combo->get_combo()), std::vector<std::string>{"Zelle?"});
  choose_cell(*page->wrench_cell_combo, "Zelle");
  EXPECT_EQ(page->wrench_cell_combo->get_combo().entry_text(), "Zelle?");
  const std::vector<std::string> texts = read_screen();
  user::click(*page->new_wrench_button);
  EXPECT_EQ(sql("select hex(wrench)||'|'||serno||'|'||cell_id from p_infr_wrench where id=3"), "5138378041|100|8");
  EXPECT_TRUE(any_holds(texts, "Q87?A"));
  EXPECT_TRUE(any_holds(texts, "Zelle?"));
  EXPECT_EQ(not_utf8(texts), std::vector<std::string>{});
  EXPECT_EQ(not_utf8(read_screen()), std::vector<std::string>{});
  EXPECT_EQ(gui::complaints(), std::vector<std::string>{});
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(gui::screenshot("stored_names_on_the_setup_page", GTK_WIDGET(window.gobj())).empty());
}

}  // namespace
