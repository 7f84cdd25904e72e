#ifndef NORVANE_RULES_MAIN_WINDOW_RULES_H
#define NORVANE_RULES_MAIN_WINDOW_RULES_H

// The main window's fixed texts and the parts of it each usage mode shows, without the toolkit.

#include "devicelink/UsageMode.h"

#include <map>
#include <string>

// "1.2.4.0"; the title carries its first five characters.
extern const char *const program_version;
// The source revision the program was built from (a constant text).
extern const char *const source_revision;

// "Norvane %1" filled with the first five characters of the version: "Norvane 1.2.4".
std::string window_title(const std::string &version = program_version);
// "<b>%1</b>" with the version.
std::string version_markup(const std::string &version = program_version);
// "<b>%1</b>" with the revision, cut to its first eight characters when it is exactly 40 long.
std::string revision_markup(const std::string &revision = source_revision);

// What the constructor does with the window's parts in a usage mode. "keep" leaves the layout's own state.
enum class Show { keep, hide, show };
struct ModeView {
  Show database_location;   // the Database Location frame
  Show debug_frame;         // the DEBUG: FLAGS frame
  Show infrastructure;      // the Infrastruktur box, shown or hidden and with that sensitivity
  bool easy_frame;          // shown and sensitive (then insensitive if the terminal is unknown)
  bool recognise_terminal;  // the terminal recognition runs
  bool default_box_hidden;  // hidden and insensitive
  int top_page;             // page of the top notebook
  bool page_tabs = false;   // the main notebook shows its tabs (the only way to the Infrastruktur page)
};
ModeView mode_view(UsageMode mode);

// The texts of two combos by key, in the program language active when asked: cumulation (0 "Time"
// .. 5 "Year", translated) and tara check (0 "Off" translated, 1 "50%" .. 7 "0,78%").
std::map<int, std::string> cumulation_texts();
std::map<int, std::string> tara_check_texts();

// The wrench's name: the 16-byte field up to its first zero byte.
std::string device_name_of(const unsigned char *name_field);

#endif
