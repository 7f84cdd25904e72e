// The list pages of the main notebook: Home, Database, Fastener Data and Messages.

#include "app/generated/layout_kit.h"
#include "app/generated/main_corvan_glade.h"
#include "rules/layout_text.h"

#include <vector>

namespace {

// A group of the Home page: its tab shows the group's picture beside the caption.
Gtk::Notebook *picture_group(layout_kit &kit, Picture picture, const char *caption, Gtk::Widget &page) {
  // Builds the tab first: the picture is packed at its natural size and the caption takes whatever
  // width the tab has left.
  Gtk::Image *image = kit.picture(picture);
  Gtk::Label *label = kit.caption(caption, 0.5, 0.5);
  Gtk::HBox *tab = kit.make<Gtk::HBox>(false, 0);
  tab->pack_start(*image, Gtk::PACK_SHRINK);
  tab->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  // The group is a notebook with a single page, the given list, whose tab is the
  // picture-and-caption box built above.
  Gtk::Notebook *group = kit.group_notebook();
  layout_kit::add_page(*group, page, *tab);
  return group;
}

}  // namespace

// Lays out two groups side by side, each a toolbar over its list; kit.toolbar receives the
// addresses of the button members and stores each new button in its member, so this must run
// before connect_handlers reads them.
Gtk::Widget &main_corvan_glade::build_home_page(layout_kit &kit) {
  // Neither toolbar folds its buttons away behind an arrow.
  Gtk::Toolbar *wrench_tools = kit.toolbar(
      {
          {&wrench_up_button, Picture::arrow_up, N_("move entry up by 1"), false},
          {&wrench_down_button, Picture::arrow_down, N_("move entry down by 1"), false},
          {&wrench_to_database_button, Picture::arrow_right, N_("copy sequence from wrench to databse"), false},
          layout_kit::spacer(),
          {&wrench_remove_button, Picture::waste_bin, N_("remove sequence from wrench"), false},
      },
      false);
  // Each list is kept in its member as well as being placed under its toolbar, so the window class
  // can reach it later.
  tree_wrench_sequences = kit.own<SimpleTree>(4);
  Gtk::Notebook *wrench = picture_group(kit, Picture::wrench_head, N_("Sequences in Wrench"),
                                        *kit.toolbar_over_list(*wrench_tools, *tree_wrench_sequences));

  Gtk::Toolbar *database_tools = kit.toolbar(
      {
          {&database_to_wrench_button, Picture::arrow_left, N_("add sequence from database to wrench"), false},
          layout_kit::spacer(),
      },
      false);
  tree_database_sequences = kit.own<SimpleTree>(4);
  Gtk::Notebook *database = picture_group(kit, Picture::laptop, N_("Sequences in Database"),
                                          *kit.toolbar_over_list(*database_tools, *tree_database_sequences));
  // Only the database group drops its notebook border; the wrench group keeps its own.
  database->set_show_border(false);

  // The box is homogeneous, so the two groups always get equal widths, with 8 pixels between them.
  Gtk::HBox *page = kit.make<Gtk::HBox>(true, 8);
  page->pack_start(*wrench, Gtk::PACK_EXPAND_WIDGET);
  page->pack_start(*database, Gtk::PACK_EXPAND_WIDGET);
  return *page;
}

Gtk::Widget &main_corvan_glade::build_database_page(layout_kit &kit) {
  // The entry starts insensitive, so neither Enter nor the key releases bound in connect_handlers
  // reach their handlers until the window class makes it sensitive.
  sequence_name_entry = kit.entry(20, false);
  sequence_name_entry->set_sensitive(false);
  // The tip describes the bindings in connect_handlers: Enter runs the save-sequence handler under
  // the name's own action, and Escape is handled on key release.
  kit.tip(*sequence_name_entry, N_("edit sequence name\n\tconfirm with <Enter>\n\tcancel with <Esc>"));
  Gtk::Label *name_caption = kit.caption(N_("Sequence Name"));
  Gtk::VBox *name_box = kit.make<Gtk::VBox>(false, 0);
  name_box->pack_start(*name_caption, Gtk::PACK_SHRINK);
  name_box->pack_start(*sequence_name_entry, Gtk::PACK_SHRINK);
  // The caption-and-entry box is wrapped in a tool item so it can sit in the toolbar between the
  // new and copy buttons.
  Gtk::ToolItem *name_item = kit.holding(*name_box);

  // The new-sequence entry leaves out the fourth field that its neighbours set to false, so it
  // takes whatever value the item type gives when that field is omitted; the new-fastener entry
  // below does the same.
  Gtk::Toolbar *sequence_tools = kit.toolbar({
      {&new_sequence_button, Picture::magic_wand, N_("new sequence")},
      layout_kit::item(*name_item),
      {&copy_sequence_button, Picture::copy_sheets, N_("copy sequence"), false},
      layout_kit::spacer(),
      {&delete_sequence_button, Picture::waste_bin, N_("delete sequence"), false},
  });
  // A height of -1 leaves the height unconstrained; only a minimum width is set, both here and on
  // the group below.
  sequence_tools->set_size_request(133, -1);
  tree_sequences = kit.own<SimpleTree>(4);
  Gtk::Notebook *sequences = kit.group(N_("Sequences"), *kit.toolbar_over_list(*sequence_tools, *tree_sequences));
  // Because the group is packed with PACK_SHRINK, this 316 pixel request is the width it keeps as
  // the window grows.
  sequences->set_size_request(316, -1);

  Gtk::Toolbar *step_tools = kit.toolbar({
      {&step_up_button, Picture::arrow_up, N_("move the step up"), false},
      {&step_down_button, Picture::arrow_down, N_("move the step down"), false},
      {&save_steps_button, Picture::floppy_disk, N_("save sequence steps"), false},
      layout_kit::spacer(),
      {&remove_step_button, Picture::waste_bin, N_("remove step from sequence"), false},
  });
  tree_sequence_steps = kit.own<SimpleTree>(4);
  Gtk::Notebook *steps = kit.group(N_("Sequence Steps"), *kit.toolbar_over_list(*step_tools, *tree_sequence_steps));

  Gtk::Toolbar *fastener_tools = kit.toolbar({
      {&add_step_button, Picture::arrow_left, N_("add step to sequence"), false},
      layout_kit::spacer(),
      {&copy_fastener_button, Picture::copy_sheets, N_("copy fastener settings"), false},
      {&new_fastener_button, Picture::magic_wand, N_("create new fastener settings")},
      {&edit_fastener_button, Picture::pencil, N_("edit selected fastener settings"), false},
      layout_kit::spacer(),
      {&delete_fastener_button, Picture::waste_bin, N_("delete selected fastener settings"), false},
  });
  tree_fasteners = kit.own<SimpleTree>(6);
  Gtk::Notebook *fasteners = kit.group(N_("Fastener"), *kit.toolbar_over_list(*fastener_tools, *tree_fasteners));

  // The sequences keep their width; the steps and the fasteners share what the window adds.
  Gtk::HBox *page = kit.make<Gtk::HBox>(false, 8);
  page->pack_start(*sequences, Gtk::PACK_SHRINK);
  page->pack_start(*steps, Gtk::PACK_EXPAND_WIDGET);
  page->pack_start(*fasteners, Gtk::PACK_EXPAND_WIDGET);
  return *page;
}

// The list and the filter are two pages of one notebook; the notebook and both page boxes are
// stored in members so the filter buttons' handlers can reach them.
Gtk::Widget &main_corvan_glade::build_fastener_data_page(layout_kit &kit) {
  // The funnel buttons differ in homogeneity on purpose: that is how the list toolbar is laid out.
  Gtk::Toolbar *list_tools = kit.toolbar({
      {&show_filter_button, Picture::funnel, N_("show filter settings"), true, true},
      {&reset_filter_button, Picture::funnel_crossed, N_("reset filter settings"), true, false},
      layout_kit::spacer(),
      {&delete_results_button, Picture::waste_bin, N_("delete selected fastener data entries"), false, false},
  });
  tree_results = kit.own<SimpleTree>(18);
  results_list_box = kit.toolbar_over_list(*list_tools, *tree_results);

  Gtk::Toolbar *filter_tools = kit.toolbar({
      {&hide_filter_button, Picture::funnel_orange, N_("hide filter setting"), true, true},
      layout_kit::spacer(),
  });

  // One row: "Cumulation", the combo, "from", a date, "to", a date. The fields keep their natural
  // width with 5 pixels on either side; the labels fill their cells.
  cumulation_combo = kit.own<Gtk::ComboBoxText>();
  // The creation order of the two date fields has no effect on layout: their places come from
  // their positions in time_row.
  filter_to_datewin = kit.own<datewin>();
  filter_from_datewin = kit.own<datewin>();
  Gtk::Widget *const time_row[] = {
      kit.caption(N_("Cumulation")), cumulation_combo, kit.caption(N_("from")), filter_from_datewin,
      kit.caption(N_("to")),         filter_to_datewin,
  };
  Gtk::Table *time_table = kit.table(false, 0, 0);
  // Odd columns hold the fields. For example, column 3 (the from date) gets x options 0, y options
  // FILL and padding 5, while column 2 ("from") gets FILL, 0 and 0.
  for (unsigned column = 0; column < 6; ++column) {
    const bool field = column % 2 == 1;
    layout_kit::attach(*time_table, *time_row[column], column, column + 1, 0, 1,
                       field ? Gtk::AttachOptions(0) : Gtk::FILL, field ? Gtk::FILL : Gtk::AttachOptions(0),
                       field ? 5 : 0);
  }
  Gtk::Frame *time = kit.frame(N_("<b>Time</b>"), *time_table);

  connected_device_only_check = kit.check(N_("connencted device data only"));
  kit.tip(*connected_device_only_check, N_("show only fastener data in the database belonging to connected device"));
  Gtk::Table *selection_table = kit.table(false, 0, 0);
  // The only cell in the table: column 0 to 1, row 0 to 1.
  layout_kit::attach(*selection_table, *connected_device_only_check, 0, 1, 0, 1);
  Gtk::Frame *selection = kit.frame(N_("<b>Selection</b>"), *selection_table);

  // The filters stay at the top at their natural heights.
  results_filter_box = kit.make<Gtk::VBox>(false, 0);
  results_filter_box->pack_start(*filter_tools, Gtk::PACK_SHRINK);
  results_filter_box->pack_start(*time, Gtk::PACK_SHRINK);
  results_filter_box->pack_start(*selection, Gtk::PACK_SHRINK);

  // Page 0 is the list and page 1 is the filter, in the order they are added.
  results_notebook = kit.group_notebook();
  layout_kit::add_page(*results_notebook, *results_list_box, *kit.caption(N_("Fastener Data"), 0.5, 0.5));
  layout_kit::add_page(*results_notebook, *results_filter_box, *kit.caption(N_("Fastener Data Filter"), 0.5, 0.5));
  return *results_notebook;
}

Gtk::Widget &main_corvan_glade::build_messages_page(layout_kit &kit) {
  // Held at least this size whatever the wrench's counts are.
  load_total_label = kit.value_label();
  load_total_label->set_size_request(100, -1);
  // Each cell gives a widget, its row and its column: "Total" goes at row 0, column 0 and its
  // value at column 1.
  Gtk::Table *total = kit.grid(false, 0, 5, {{kit.caption(N_("Total"), 0.5, 0.5), 0, 0}, {load_total_label, 0, 1}});
  Gtk::Notebook *load_counter = kit.group(N_("Load Counter"), *total);
  // Only a minimum height is set; the width follows the homogeneous box below.
  load_counter->set_size_request(-1, 136);

  // Column n holds the n-th load of the wrench's counter block, whatever order the members come in.
  Gtk::Label *main_corvan_glade::*const top_loads[3][4] = {
      {&main_corvan_glade::top_load1_value_label, &main_corvan_glade::top_load2_value_label,
       &main_corvan_glade::top_load3_value_label, &main_corvan_glade::top_load4_value_label},
      {&main_corvan_glade::top_load1_date_label, &main_corvan_glade::top_load2_date_label,
       &main_corvan_glade::top_load3_date_label, &main_corvan_glade::top_load4_date_label},
      {&main_corvan_glade::top_load1_time_label, &main_corvan_glade::top_load2_time_label,
       &main_corvan_glade::top_load3_time_label, &main_corvan_glade::top_load4_time_label},
  };
  const char *const top_load_rows[3] = {N_("Load"), N_("Date"), N_("Time")};
  std::vector<layout_kit::Cell> top_cells;
  // Each row gets a caption in column 0 with no fill, followed by its four values in columns 1 to
  // 4. For example, row 1 with load 2 stores into top_load3_date_label at column 3 with FILL; only
  // the Load row's values also get EXPAND. This makes 15 cells in all.
  for (unsigned row = 0; row < 3; ++row) {
    top_cells.push_back({kit.caption(top_load_rows[row], 0.5, 0.5), row, 0, Gtk::AttachOptions(0)});
    for (unsigned load = 0; load < 4; ++load) {
      Gtk::Label *value = kit.value_label();
      this->*top_loads[row][load] = value;
      top_cells.push_back({value, row, load + 1, row == 0 ? Gtk::EXPAND | Gtk::FILL : Gtk::FILL});
    }
  }
  // The table's border of 3 pixels is in addition to the spacing given to grid.
  Gtk::Table *top_table = kit.grid(false, 3, 5, top_cells);
  top_table->set_border_width(3);
  Gtk::Notebook *top_loads_group = kit.group(N_("Top Loads"), *top_table);

  // Both groups get the same width.
  Gtk::HBox *loads = kit.make<Gtk::HBox>(true, 8);
  loads->pack_start(*load_counter, Gtk::PACK_EXPAND_WIDGET);
  loads->pack_start(*top_loads_group, Gtk::PACK_EXPAND_WIDGET);

  // The window class makes the buttons sensitive once a message is chosen or changed.
  Gtk::Toolbar *message_tools = kit.toolbar({
      layout_kit::spacer(),
      {&delete_message_button, Picture::waste_bin, N_("delete selected message"), false},
      {&save_messages_button, Picture::floppy_disk, N_("save edited messages at device as acknowledged"), false},
  });
  tree_messages = kit.own<SimpleTree>(5);
  Gtk::Notebook *messages = kit.group(N_("Message List"), *kit.toolbar_over_list(*message_tools, *tree_messages));

  // The load groups keep their natural height, at least the 136 pixels requested above, and the
  // message list takes all the height the window adds.
  Gtk::VBox *page = kit.make<Gtk::VBox>(false, 8);
  page->pack_start(*loads, Gtk::PACK_SHRINK);
  page->pack_start(*messages, Gtk::PACK_EXPAND_WIDGET);
  return *page;
}
