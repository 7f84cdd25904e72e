// Every button of the main window the user can press does something: in each usage mode, with no
// wrench and with the simulated wrench connected, each sensitive and visible button, tool button
// and action entry triggers an action whose handler is built. A button that is no known action
// may not be sensitive at all; the fastener panel's own buttons must be connected.

#include "app/main_window/main_corvan.h"
#include "app/cv_easy.h"
#include "app/infrastructur_config.h"

#include "app/torque_settings_dialog.h"
#include "devicelink/corvan_session.h"
#include "rules/window_actions.h"
#include "tools/wrench-sim/wsim_description.h"
#include "tools/wrench-sim/wsim_simulator.h"

#include <gtest/gtest.h>
#include <gtkmm/toggletoolbutton.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Last: it brings in the X11 headers, whose macros break the C++ headers after them.
#include "main_window_workspace.h"

#include "plugged_wrench.h"

#include "gui_support.h"
#include "stepped_main_window.h"

namespace {

// Shown where the user can reach it: it and every parent visible (a page of a notebook counts, the
// radios bring it forward), and sensitive with its parents.
bool reachable(GtkWidget *widget) {
  if (!gtk_widget_is_sensitive(widget)) return false;
  for (GtkWidget *w = widget; w; w = gtk_widget_get_parent(w))
    if (!gtk_widget_get_visible(w)) return false;
  return true;
}

// What the user presses to make the window act: push buttons and tool buttons (toggles, checks and
// radios set a choice or lead to a page), and the entries whose Enter acts. The button inside a tool
// button is the tool button's own.
bool presses(GtkWidget *widget) {
  if (GTK_IS_TOGGLE_BUTTON(widget) || GTK_IS_TOGGLE_TOOL_BUTTON(widget)) return false;
  if (GTK_IS_BUTTON(widget)) {
    GtkWidget *parent = gtk_widget_get_parent(widget);
    return !(parent && GTK_IS_TOOL_BUTTON(parent));
  }
  return GTK_IS_TOOL_BUTTON(widget) || GTK_IS_MENU_ITEM(widget);
}

// The widgets that own the buttons inside them and act on their own (a date field's calendar
// button, a combo's arrow, a list's column headers): their buttons are theirs, not the window's.
bool inside_own_widget(GtkWidget *widget) {
  for (GtkWidget *w = gtk_widget_get_parent(widget); w; w = gtk_widget_get_parent(w))
    if (GTK_IS_COMBO_BOX(w) || GTK_IS_SPIN_BUTTON(w) || GTK_IS_TREE_VIEW(w) || dynamic_cast<datewin *>(Glib::wrap(w)))
      return true;
  return false;
}

// The fastener panel of the Presets page is a window of its own kind, with its own handlers (its own
// tests walk them): a button of it that can be pressed must be connected.
// The fastener panel and the infrastructure setup page decide their own buttons (and are tested on
// their own): each of their buttons must at least click something.
bool in_panel(GtkWidget *widget) {
  for (GtkWidget *w = gtk_widget_get_parent(widget); w; w = gtk_widget_get_parent(w)) {
    Gtk::Widget *const parent = Glib::wrap(w);
    if (dynamic_cast<torque_settings_dialog *>(parent) || dynamic_cast<infrastructur_config *>(parent)) return true;
  }
  return false;
}

bool clicks_something(GtkWidget *widget) {
  return g_signal_has_handler_pending(widget, g_signal_lookup("clicked", G_OBJECT_TYPE(widget)), 0, FALSE);
}

void collect(GtkWidget *widget, std::vector<GtkWidget *> &found) {
  if (presses(widget) && !inside_own_widget(widget)) found.push_back(widget);
  if (GTK_IS_MENU_ITEM(widget))
    if (GtkWidget *menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget))) collect(menu, found);
  if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(
        GTK_CONTAINER(widget), [](GtkWidget *child, gpointer data) {
          collect(child, *static_cast<std::vector<GtkWidget *> *>(data));
        },
        &found);
}

std::string name_of(GtkWidget *widget) {
  std::string name = G_OBJECT_TYPE_NAME(widget);
  if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)))
    name += std::string(" \"") + gtk_button_get_label(GTK_BUTTON(widget)) + "\"";
  if (GTK_IS_TOOL_BUTTON(widget) && gtk_tool_button_get_label(GTK_TOOL_BUTTON(widget)))
    name += std::string(" \"") + gtk_tool_button_get_label(GTK_TOOL_BUTTON(widget)) + "\"";
  GtkTooltipsData *tip = gtk_tooltips_data_get(widget);
  if (tip && tip->tip_text) name += std::string(" \"") + tip->tip_text + "\"";
  return name;
}

struct Walk {
  UsageMode mode;
  bool wrench;
};

// Its name, also in CTest's name of the case (the bytes of the record hold padding).
void PrintTo(const Walk &walk, std::ostream *out) {
  static const char *const modes[] = {"standard", "admin", "easy", "debug", "full"};
  *out << modes[int(walk.mode)] << (walk.wrench ? "_wrench" : "_no_wrench");
}

class MainWindowActions : public MainCorvanWindow, public testing::WithParamInterface<Walk> {
 protected:
  // The window on a fresh database (its first start's boxes answered yes), the wrench (if any) read.
  void open_window() {
    if (GetParam().wrench) {
      wrench.plug(corvan_test::kestro(corvan_test::fasteners_and_sequences()), PluggedWrench::options_in(dir));
    }
    testing::internal::CaptureStdout();
    build(GetParam().mode);
    window->talk = GetParam().wrench;
    window->show();
    if (GetParam().wrench) {
      const CorvanStateMachine &conversation = *window->get_machine();
      // An unknown terminal in the easy mode reads no wrench: the link to it is all there is.
      const auto ready = [&] {
        if (GetParam().mode == UsageMode::easy) return conversation.ctx.state == LSM_FIRMWARE;
        return conversation.connected && !conversation.transfer_running() && !window->window_state().transfer_running;
      };
      EXPECT_TRUE(gui::wait_until(ready, 60000)) << wrench->requests() << " requests";
    }
    window->stop_idle();
    gui::settle();
    testing::internal::GetCapturedStdout();
  }
  void TearDown() override {
    MainCorvanWindow::TearDown();
    wrench.unplug();
  }
  PluggedWrench wrench;
};

TEST_P(MainWindowActions, EverySensitiveButtonHasABuiltHandler) {
  open_window();
  if (HasFatalFailure()) return;
  main_corvan &w = *window;
  const WindowState state = w.window_state();
  const bool easy = GetParam().mode == UsageMode::easy;
  EXPECT_EQ(state.connected, GetParam().wrench && !easy);

  std::map<GtkWidget *, WindowAction> action_of;
  for (const auto &[action, widget] : w.action_widgets()) {
    ASSERT_NE(widget, nullptr) << "action " << int(action) << " has no widget";
    action_of[GTK_WIDGET(widget->gobj())] = action;
  }
  std::vector<GtkWidget *> pressed;
  collect(GTK_WIDGET(w.gobj()), pressed);
  // Entries act on Enter, the option checks store at once when toggled, the language combos on a
  // change; the setup page and the assembly slot are one action each, asked by their own handlers.
  for (const auto &[widget, action] : action_of)
    if (!presses(widget)) pressed.push_back(widget);
  std::vector<GtkWidget *> offered;
  for (GtkWidget *widget : pressed) {
    const auto action = action_of.find(widget);
    SCOPED_TRACE(name_of(widget));
    if (action == action_of.end()) {
      if (in_panel(widget)) {
        EXPECT_TRUE(!reachable(widget) || clicks_something(widget)) << "a button of the panel does nothing";
      } else {
        EXPECT_FALSE(reachable(widget)) << "a button that is no action of the window can be pressed";
      }
      continue;
    }
    // the rule alone decides (the widget's own flag: a part of the window may be off as a whole)
    EXPECT_EQ(gtk_widget_get_sensitive(widget), allows(sensitive_actions(state), action->second))
        << "action " << int(action->second);
    if (!reachable(widget)) continue;
    offered.push_back(widget);
    EXPECT_NE(action->second, WindowAction::database_location) << "the location button can be pressed, has no handler";
  }
  // every action widget was found in the window's tree
  for (const auto &[widget, action] : action_of)
    EXPECT_NE(std::find(pressed.begin(), pressed.end(), widget), pressed.end()) << "action " << int(action);
  // the easy frame of an unknown terminal offers only its way to the setup page
  if (easy) {
    EXPECT_EQ(offered, std::vector<GtkWidget *>{GTK_WIDGET(w.easy_frame->preferences_button->gobj())});
  } else {
    EXPECT_FALSE(offered.empty());
  }

  if (GetParam().wrench && GetParam().mode == UsageMode::standard) {
    EXPECT_FALSE(gui::screenshot("main_window_connected", GTK_WIDGET(w.gobj())).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(EachModeWithAndWithoutWrench, MainWindowActions,
                         testing::Values(Walk{UsageMode::standard, false}, Walk{UsageMode::standard, true},
                                         Walk{UsageMode::admin, false}, Walk{UsageMode::admin, true},
                                         Walk{UsageMode::easy, false}, Walk{UsageMode::easy, true},
                                         Walk{UsageMode::debug, false}, Walk{UsageMode::debug, true},
                                         Walk{UsageMode::full, false}, Walk{UsageMode::full, true}),
                         testing::PrintToStringParamName());

}  // namespace
