#ifndef NORVANE_APP_GENERATED_LAYOUT_KIT_H
#define NORVANE_APP_GENERATED_LAYOUT_KIT_H

// The shapes the window's layouts repeat, made once: captions, group notebooks, toolbars of picture
// buttons, scrolled lists, titled frames and table cells. Every text is looked up when its widget is
// made (layout_text), every tooltip goes through the window's one Gtk::Tooltips. The kit remembers
// the widgets it made to be shown, so that the layout shows them in the order they were made once
// the tree is complete (never show_all: the widgets built hidden stay hidden).

#include "app/pictures.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/notebook.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinbutton.h>
#include <gtkmm/table.h>
#include <gtkmm/toolbar.h>
#include <gtkmm/toolbutton.h>
#include <gtkmm/tooltips.h>

#include <utility>
#include <vector>

class layout_kit {
 public:
  explicit layout_kit(Gtk::Tooltips &tooltips) : tooltips_(tooltips) {}

  // A widget handed to its container, shown by show_made().
  template <class W, class... Args>
  W *make(Args &&...args) {
    return keep(Gtk::manage(new W(std::forward<Args>(args)...)));
  }
  // A widget the window owns and deletes itself, shown by show_made().
  template <class W, class... Args>
  W *own(Args &&...args) {
    return keep(new W(std::forward<Args>(args)...));
  }
  // A widget handed to its container and left hidden.
  template <class W, class... Args>
  W *make_hidden(Args &&...args) {
    return embed<W>(std::forward<Args>(args)...);
  }
  // A part with a layout of its own, handed to its container: whether it shows is its own business.
  template <class W, class... Args>
  W *embed(Args &&...args) {
    return Gtk::manage(new W(std::forward<Args>(args)...));
  }
  // Takes back a widget made to be shown: the layout leaves it hidden (what it holds still shows
  // once the window class shows it).
  void leave_hidden(Gtk::Widget &widget);

  // A label of a translated text, aligned (x, y).
  Gtk::Label *caption(const char *text, float x = 0, float y = 0.5);
  Gtk::Label *markup_caption(const char *text, float x = 0, float y = 0.5);
  // An empty label that the window fills with markup later.
  Gtk::Label *value_label(float x = 0, float y = 0.5);
  // A fresh decode of a picture, aligned (0.5, 0.5).
  Gtk::Image *picture(Picture picture);

  // An empty entry taking at most `max_length` characters (0: no limit); Enter does not activate the
  // window's default widget.
  Gtk::Entry *entry(int max_length, bool has_frame);
  // A check button with its indicator, inactive.
  Gtk::CheckButton *check(const char *label);
  // A spin button of whole numbers from `lower` to `upper`, steps of 1 and 10, that stops at its
  // bounds and takes what is typed whenever it updates; `width` pixels wide.
  Gtk::SpinButton *spin(double value, double lower, double upper, bool numeric, int width);
  // A button with normal relief whose content is `image` beside the translated `text`, centred.
  Gtk::Button *image_button(Gtk::Image &image, const char *text);

  // A tooltip set on the widget only, with an empty private text.
  void tip(Gtk::Widget &widget, const char *text);

  // A notebook that frames groups of fields: tabs at the top, border, can take the focus.
  Gtk::Notebook *group_notebook();
  // Appends a page whose tab label is `tab`, packed at the start.
  static void add_page(Gtk::Notebook &notebook, Gtk::Widget &page, Gtk::Widget &tab, bool expand = true,
                       bool fill = true);
  // A one-page group notebook with a centred caption as its tab.
  Gtk::Notebook *group(const char *caption, Gtk::Widget &page);

  // An item of a toolbar: a picture button stored at `button`, a spacer (button null, item null) that
  // pushes what follows to the far end, or an item made by the caller.
  struct Tool {
    Gtk::ToolButton **button;
    Picture picture;
    const char *tooltip;
    bool sensitive = true;
    bool homogeneous = true;
    Gtk::ToolItem *item = nullptr;
  };
  static Tool spacer() { return Tool{nullptr, Picture::logo, nullptr}; }
  static Tool item(Gtk::ToolItem &item) { return Tool{nullptr, Picture::logo, nullptr, true, false, &item}; }
  // A horizontal toolbar, icons beside texts, tooltips on, holding `tools` from left to right. Items
  // made by the caller keep their own importance.
  Gtk::Toolbar *toolbar(const std::vector<Tool> &tools, bool show_arrow = true);
  // A tool item holding `child`, neither homogeneous nor expanding.
  Gtk::ToolItem *holding(Gtk::Widget &child);

  // A scrolled window holding a list directly; scroll bars as needed, no shadow.
  Gtk::ScrolledWindow *scrolled(Gtk::Widget &list);
  // A vertical box of a toolbar (at its natural height) above a scrolled list (taking the rest).
  Gtk::VBox *toolbar_over_list(Gtk::Toolbar &toolbar, Gtk::Widget &list);

  // A frame titled with bold markup, etched in, holding `child`.
  Gtk::Frame *frame(const char *bold_title, Gtk::Widget &child);
  // The same frame holding `child` through an alignment that gives it all the room.
  Gtk::Frame *aligned_frame(const char *bold_title, Gtk::Widget &child);
  // Such a frame holding one row of fields, packed as `packing` into a box with a border of 5.
  Gtk::Frame *row_frame(const char *bold_title, Gtk::Widget &row, Gtk::PackOptions packing);

  // A table of 2 by 2 cells that grows with its attachments.
  Gtk::Table *table(bool homogeneous, unsigned row_spacing, unsigned column_spacing, unsigned border = 5);
  // One child in the single cell at `row` and `column`.
  struct Cell {
    Gtk::Widget *child;
    unsigned row, column;
    Gtk::AttachOptions x = Gtk::FILL, y = Gtk::AttachOptions(0);
  };
  // A table (border 5) holding `cells`.
  Gtk::Table *grid(bool homogeneous, unsigned row_spacing, unsigned column_spacing, const std::vector<Cell> &cells);
  // Attaches `child` to columns [left, right) and rows [top, bottom).
  static void attach(Gtk::Table &table, Gtk::Widget &child, unsigned left, unsigned right, unsigned top,
                     unsigned bottom, Gtk::AttachOptions x = Gtk::FILL, Gtk::AttachOptions y = Gtk::AttachOptions(0),
                     unsigned x_padding = 0);

  // Shows what was made to be shown, in the order it was made.
  void show_made();

 private:
  template <class W>
  W *keep(W *widget) {
    made_.push_back(widget);
    return widget;
  }
  Gtk::Tooltips &tooltips_;
  std::vector<Gtk::Widget *> made_;
};

#endif
