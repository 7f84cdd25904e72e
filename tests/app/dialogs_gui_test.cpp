// The real question and message boxes under Xvfb: they appear, and the answer given to the box on
// screen is the answer the caller gets. A timeout plays the user.

#include "app/MyMessage.h"
#include "datastore/db_schema.h"
#include "app/dialog_answer.h"
#include "app/frage_dialog.h"

#include "SQLerror_sqlite.h"
#include "dbconnect_shared.h"

#include <gtest/gtest.h>

#include "gui_support.h"
#include "temp_dir.h"
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What the user saw in one box.
struct Seen {
  // Filled in by User::look from whichever dialog it finds; each field keeps its default when that
  // kind of box does not supply it.
  std::string title, text;
  bool question = false;
  Gtk::Window *transient_for = nullptr;
  // The box's GtkMessageType for a Gtk::MessageDialog; stays -1 for a question or any other
  // dialog.
  int type = -1;
};

// Watches for boxes on screen and answers each one with `answer`; gives up after ~20 s.
class User {
 public:
  explicit User(std::function<int(const Seen &)> answer) : answer_(std::move(answer)) {
    // Polls every 30 ms from the main loop, so boxes are only seen while something runs that loop,
    // such as a dialog's run().
    connection_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &User::look), 30);
  }
  // Stops the polling before the User goes away, since the timer calls look on this object; in a
  // loop each case's User stops before the next starts.
  ~User() { connection_.disconnect(); }
  std::vector<Seen> seen;

 private:
  // Returning true keeps the timer running and false stops it.
  bool look() {
    // 700 ticks of 30 ms is about 21 s, the "~20 s" of the class comment.
    if (++ticks_ > 700) {
      ADD_FAILURE() << "a box was never answered";
      // Cancels every open dialog so that a run() waiting on one returns and the test ends with a
      // failure instead of hanging.
      for (Gtk::Window *w : Gtk::Window::list_toplevels())
        if (auto *d = dynamic_cast<Gtk::Dialog *>(w)) d->response(Gtk::RESPONSE_CANCEL);
      return false;
    }
    for (Gtk::Window *w : Gtk::Window::list_toplevels()) {
      auto *d = dynamic_cast<Gtk::Dialog *>(w);
      // A dialog already answered is skipped by its GObject pointer, so a box still shown after
      // its response is not answered twice.
      if (!d || !d->is_visible() || answered_.count(d->gobj())) continue;
      Seen s;
      s.title = d->get_title();
      s.transient_for = d->get_transient_for();
      if (auto *m = dynamic_cast<Gtk::MessageDialog *>(d)) {
        gchar *text = nullptr;
        GtkMessageType type;
        // The string property comes back as a newly allocated copy, hence the g_free below.
        g_object_get(m->gobj(), "text", &text, "message-type", &type, nullptr);
        s.text = text ? text : "";
        g_free(text);
        s.type = type;
      } else if (auto *q = dynamic_cast<frage_dialog *>(d)) {
        s.question = true;
        s.text = label_text(*q);
      }
      seen.push_back(s);
      answered_.insert(d->gobj());
      // At most one box is answered per tick, so boxes shown together are answered on later ticks,
      // in toplevel list order.
      d->response(answer_(s));
      return true;
    }
    return true;
  }

  // The question's text is the first Gtk::Label among the content area's children, or empty when
  // it has none.
  static std::string label_text(Gtk::Dialog &d) {
    for (Gtk::Widget *w : d.get_vbox()->get_children())
      if (auto *l = dynamic_cast<Gtk::Label *>(w)) return l->get_text();
    return "";
  }

  std::function<int(const Seen &)> answer_;
  sigc::connection connection_;
  // Pointers used only as keys for comparison, never dereferenced.
  std::set<void *> answered_;
  int ticks_ = 0;
};

class Boxes : public testing::Test {
 protected:
  // Each case: the process's state is reset around every case of the program (process_state.h).
  void SetUp() override {
    // A failed ASSERT in SetUp skips the test body.
    ASSERT_TRUE(gui::open_display()) << "cannot open the display";
    install_dialog_boxes();
  }
};

TEST_F(Boxes, QuestionIsOnScreenWhenBuilt) {
  frage_dialog d("Delete it?");
  EXPECT_TRUE(d.is_visible());
  EXPECT_EQ(d.get_title(), "attention");
  EXPECT_FALSE(d.get_modal());
  EXPECT_FALSE(d.get_has_separator());
  // Lets the buttons get their allocations; before this their x positions do not reflect the
  // layout.
  gui::settle();
  // Left to right on screen: No, then Yes.
  std::map<int, int> by_x;
  // Keying by x sorts the responses left to right.
  for (Gtk::Widget *w : d.get_action_area()->get_children()) by_x[w->get_allocation().get_x()] = d.get_response_for_widget(*w);
  std::vector<int> responses;
  for (const auto &xr : by_x) responses.push_back(xr.second);
  EXPECT_EQ(responses, (std::vector<int>{Gtk::RESPONSE_NO, Gtk::RESPONSE_YES}));
}

TEST_F(Boxes, TheAnswerOnScreenIsTheCallersAnswer) {
  Gtk::Window main_window;
  struct Case { int response; bool yes; };
  for (const Case &c : std::vector<Case>{{Gtk::RESPONSE_YES, true}, {Gtk::RESPONSE_NO, false},
                                         {Gtk::RESPONSE_DELETE_EVENT, false}}) {
    // Made per case so each case sees only its own box; the lambda reads c by reference, which
    // lives for the whole iteration.
    User user([&](const Seen &) { return c.response; });
    EXPECT_EQ(ask_question(&main_window, "Save now?"), c.yes) << c.response;
    ASSERT_EQ(user.seen.size(), 1u);
    EXPECT_TRUE(user.seen[0].question);
    EXPECT_EQ(user.seen[0].text, "Save now?");
    EXPECT_EQ(user.seen[0].transient_for, &main_window);
  }
}

TEST_F(Boxes, ClosingTheQuestionWindowCountsAsNo) {
  frage_dialog d("Close me?");
  // The delete event is sent 50 ms later, once run() below is waiting in its loop.
  Glib::signal_timeout().connect_once([&] {
    GdkEvent *ev = gdk_event_new(GDK_DELETE);
    // Referenced because gdk_event_free releases the event's window reference.
    ev->any.window = GDK_WINDOW(g_object_ref(d.get_window()->gobj()));
    gtk_main_do_event(ev);
    gdk_event_free(ev);
  }, 50);
  int response = d.run();
  EXPECT_EQ(response, Gtk::RESPONSE_DELETE_EVENT);
  EXPECT_FALSE(is_yes_answer(response));
}

TEST_F(Boxes, MessageBoxesOfBothForms) {
  Gtk::Window main_window;
  User user([](const Seen &) { return Gtk::RESPONSE_OK; });
  // An error box without a parent; its text joins code, message and context on separate lines.
  EXPECT_EQ(MyMessage::show_db_error(SQLerror_sqlite("dbconnect", 14, "unable to open database file")), Gtk::RESPONSE_OK);
  EXPECT_EQ(show_message(&main_window, "Restart", Gtk::MESSAGE_INFO), Gtk::RESPONSE_OK);
  ASSERT_EQ(user.seen.size(), 2u);
  EXPECT_EQ(user.seen[0].text, "DB-Error Code:14\nDB-Error Message:unable to open database file\nContext:dbconnect\n");
  EXPECT_EQ(user.seen[0].type, GTK_MESSAGE_ERROR);
  EXPECT_EQ(user.seen[1].type, GTK_MESSAGE_INFO);
  EXPECT_EQ(user.seen[1].transient_for, &main_window);

  // run() makes any box modal while it waits; built, only the form with a parent is.
  MyMessage plain("plain");
  MyMessage notice(main_window, "notice", Gtk::MESSAGE_INFO);
  EXPECT_FALSE(plain.get_modal());
  EXPECT_TRUE(notice.get_modal());
  EXPECT_EQ(notice.get_transient_for(), &main_window);
}

// The schema check on an empty file with real boxes: the error, the question answered Yes, the
// restart notice; the file becomes the current version.
TEST_F(Boxes, SchemaCheckAsksOnScreen) {
  const TempDir dir;
  const std::string path = dir.file("norvane.db");
  Gtk::Window main_window;
  // Yes to the question and OK to every message box, matching the three boxes expected below.
  User user([](const Seen &s) { return s.question ? Gtk::RESPONSE_YES : Gtk::RESPONSE_OK; });
  dbconnect(ConnParams("", path));
  std::string status;
  std::vector<std::string> labels;
  // The callback collects each id that check_schema reports.
  bool usable = check_schema(status, &main_window, [&](const std::string &id) { labels.push_back(id); });
  std::string digest = bytes_to_hex(schema_digest());
  dbclose("");

  EXPECT_TRUE(usable);
  EXPECT_EQ(status, "");
  EXPECT_EQ(digest, "6bb241e567d52d18f4430f2dda605f35");
  ASSERT_EQ(user.seen.size(), 3u);
  EXPECT_EQ(user.seen[0].text, "Database is empty - no operations possible.");
  EXPECT_EQ(user.seen[1].text, "Do you want to create default database now ?");
  EXPECT_TRUE(user.seen[1].question);
  EXPECT_EQ(user.seen[2].text, "Please restart the program due to changed database");
  EXPECT_EQ(user.seen[2].type, GTK_MESSAGE_INFO);
  EXPECT_EQ(user.seen[2].transient_for, &main_window);
  // The last reported id is the first eight hex digits of the digest checked above.
  EXPECT_EQ(labels.front(), "d41d8cd9");
  EXPECT_EQ(labels.back(), "6bb241e5");
}

}  // namespace
