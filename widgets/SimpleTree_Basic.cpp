#include "widgets/SimpleTree_Basic.h"

#include "widgets/CellRendererSimpleTree.h"
#include "widgets/toolkit_text.h"
#include "widgets/tree_view_rules.h"

#include "Misc/Check.h"
#include "Misc/program_output.h"

#include <cstring>
#include <string>

namespace {

// What a view column shows of a store row: the value, the row's shape for the expander cell and
// the colour of its level. One call per cell replaces a model look-up and a property set by name
// for each bound attribute, which made up much of measuring a long list; the colour is set
// only when it changes.
template <class Renderer> struct CellBinding {
  SimpleTreeStore *store;
  Renderer *renderer;
  int model_column;
  const char *value_property;
  bool count;
  bool colorize;
  int colour = -1;

  static void set(GtkTreeViewColumn *, GtkCellRenderer *cell, GtkTreeModel *, GtkTreeIter *iter, gpointer data) {
    CellBinding &b = *static_cast<CellBinding *>(data);
    GValue value = G_VALUE_INIT;
    b.store->value_of(iter, b.model_column, &value);
    show_cut(value);
    g_object_set_property(G_OBJECT(cell), b.value_property, &value);
    g_value_unset(&value);
    const SimpleTreeGrouping::Node *n = b.store->node_of(iter);
    if (!n) return;
    b.renderer->set_shape(n->childrens_deep, b.count ? unsigned(n->children.size()) : 0u);
    const int colour = int(n->deep % SimpleTreeStore::num_colors);
    if (b.colorize && colour != b.colour) {
      b.colour = colour;
      g_object_set(cell, "cell-background-gdk", b.store->get_colors()[size_t(colour)].gobj(), nullptr);
    }
  }
  static void destroy(gpointer data) { delete static_cast<CellBinding *>(data); }
  // A text longer than any cell shows, cut to what it can show and marked as going on.
  static void show_cut(GValue &value) {
    if (!G_VALUE_HOLDS_STRING(&value)) return;
    const char *text = g_value_get_string(&value);
    if (!text) return;
    const std::size_t length = std::strlen(text);
    const std::size_t shown = tree_view_rules::shown_cell_bytes(text, length);
    if (shown == length) return;
    g_value_take_string(&value, g_strconcat(std::string(text, shown).c_str(), "\u2026", nullptr));
  }
};

template <class Renderer>
void bind_cells(Gtk::TreeViewColumn &column, Renderer &renderer, SimpleTreeStore &store, unsigned position,
                const char *value_property) {
  auto *binding = new CellBinding<Renderer>{&store,
                                            &renderer,
                                            SimpleTreeStore::s_text_start + int(position),
                                            value_property,
                                            store.show_children_count,
                                            store.colorize};
  gtk_tree_view_column_set_cell_data_func(column.gobj(), renderer.Gtk::CellRenderer::gobj(),
                                          &CellBinding<Renderer>::set, binding, &CellBinding<Renderer>::destroy);
}

}  // namespace

SimpleTree_Basic::SimpleTree_Basic(unsigned columns) : SimpleTreeStore_Proxy(columns) { setup(); }

SimpleTree_Basic::~SimpleTree_Basic() {
  selection_connection.disconnect();
  // A view in a scrolled window is measured once more while its container lets it go, when its
  // C++ side is gone already and the renderers could not reach it: nothing is left to measure.
  unset_model();
  remove_all_columns();
  delete menu;
  menu = nullptr;
  tooltip_connection.disconnect();
}

void SimpleTree_Basic::setup() {
  build_columns();
  selection_connection =
      get_selection()->signal_changed().connect(sigc::mem_fun(*this, &SimpleTree_Basic::on_selection_changed), true);
  store->signal_column_changed().connect(sigc::hide(sigc::mem_fun(*this, &SimpleTree_Basic::on_column_changed)));
  store->signal_please_detach().connect(sigc::mem_fun(*this, &SimpleTree_Basic::on_please_detach));
  store->signal_please_attach().connect(sigc::mem_fun(*this, &SimpleTree_Basic::on_please_attach));
  store->signal_spalten_geaendert().connect(sigc::mem_fun(*this, &SimpleTree_Basic::build_columns));
  // The column menu waits for its first use: most lists are never right-clicked, and building
  // every list's menu made up a good part of the main window's start.
  signal_button_press_event().connect(sigc::mem_fun(*this, &SimpleTree_Basic::on_button_press), false);
  set_enable_search(false);
}

// --- model

void SimpleTree_Basic::on_please_detach() {
  attach_pending = false;
  model_set = false;
  unset_model();
}

void SimpleTree_Basic::hold_attach(bool held) {
  attach_held = held;
  if (!held && attach_pending) set_store_model();
}

void SimpleTree_Basic::on_please_attach() {
  if (attach_held) {
    attach_pending = true;
    return;
  }
  set_store_model();
}

void SimpleTree_Basic::set_store_model() {
  attach_pending = false;
  model_set = true;
  set_model(store);
  if (!store->unfold_selected || store->unfold_depth == 0) return;
  // A group's children always start deeper than it, and no group starts at the last position:
  // from the last but one on, every group opens, and the toolkit opens them all in one call.
  if (store->unfold_depth + 1 >= store->get_sequence().size()) {
    expand_all();
    return;
  }
  Gtk::TreeModel::Path path;
  unfold_to_depth(store->children(), path, store->unfold_depth);
}

void SimpleTree_Basic::unfold_to_depth(const Gtk::TreeModel::Children &children, Gtk::TreeModel::Path &path,
                                       unsigned depth) {
  using tree_view_rules::Unfold;
  const SimpleTreeStore::ModelColumns &columns = store->get_model_columns();
  path.push_back(0);
  for (auto it = children.begin(); it != children.end(); ++it, path.next()) {
    const Gtk::TreeModel::Row row = *it;
    const Unfold step = tree_view_rules::unfold_step(!row.children().empty(), row[columns.childrens_deep], depth);
    if (step == Unfold::skip) continue;
    // A row that is open already reports failure too.
    if (!expand_row(path, false) && !row_expanded(path))
      program_line(repeat_stream::error, "aufklappen schlug fehl")
          << "aufklappen von " << path.to_string() << " schlug fehl";
    if (step == Unfold::open_and_descend) {
      Gtk::TreeModel::Path below(path);
      unfold_to_depth(row.children(), below, depth);
    }
  }
}

// --- columns

void SimpleTree_Basic::build_columns() {
  // New headers end a pick under way: numbered headers and picks never disagree, and a column
  // hidden meanwhile never comes back through the pick.
  clicked_columns.clear();
  remove_all_columns();
  Gtk::TreeViewColumn *tree = Gtk::manage(new Gtk::TreeViewColumn("tree"));
  tree->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  tree->set_fixed_width(1);
  // Never drawn, but a column without a renderer makes an accessibility client's toolkit module
  // invent one for every cell it reads of it, which it then drops still floating.
  Gtk::CellRendererText *nothing = Gtk::manage(new Gtk::CellRendererText);
  nothing->property_visible() = false;
  tree->pack_start(*nothing, false);
  append_column(*tree);

  SimpleTreeStore &shown = *store.operator->();
  const SimpleTreeModel_Properties &P = store->Properties();
  for (unsigned p = 0; p < store->get_shown_columns(); ++p) {
    const unsigned c = store->get_sequence()[p];
    Gtk::CellRenderer *renderer;
    Gtk::TreeViewColumn *column = Gtk::manage(new Gtk::TreeViewColumn(toolkit_text(store->header_text(p))));
    if (P.ColumnKind(c) == 1) {
      CellRendererSimpleTreeBool *check = Gtk::manage(new CellRendererSimpleTreeBool(p));
      if (P.ColumnEditable(c)) {
        check->property_activatable() = true;
        check->signal_toggled().connect(sigc::bind(sigc::mem_fun(*this, &SimpleTree_Basic::on_cell_toggled), c));
      }
      renderer = check;
      column->pack_start(*check);
      bind_cells(*column, *check, shown, p, "active");
    } else {
      CellRendererSimpleTreeText *text = Gtk::manage(new CellRendererSimpleTreeText(p));
      if (P.ColumnEditable(c)) {
        text->property_editable() = true;
        text->signal_edited().connect(sigc::bind(sigc::mem_fun(*this, &SimpleTree_Basic::on_cell_edited), c));
      }
      renderer = text;
      column->pack_start(*text);
      bind_cells(*column, *text, shown, p, "text");
    }
    renderer->property_xalign() = P.ColumnAlignment(c);
    column->signal_clicked().connect(sigc::bind(sigc::mem_fun(*this, &SimpleTree_Basic::on_title_clicked), p));
    column->set_alignment(P.ColumnAlignment(c));
    const int sizing = P.ColumnSizing(c);
    column->set_sizing(Gtk::TreeViewColumnSizing(sizing));
    if (sizing == Gtk::TREE_VIEW_COLUMN_FIXED) column->set_fixed_width(P.ColumnFixedWidth(c));
    column->set_resizable(P.ColumnResizable(c));
    append_column(*column);
  }
  set_headers_clickable(true);
}

// Lists set their titles at every refill: rebuilding the columns each time would drop a width the
// user dragged, and leave an accessibility client holding columns that are gone. Only the titles
// change, on the columns there are.
void SimpleTree_Basic::set_column_titles(const std::vector<std::string> &titles) {
  SimpleTreeModel_Properties_Proxy::Standard &properties = store->standard_properties();
  if (properties.get_titles() != titles) {
    // Set on the properties themselves: the store's setter would announce a column change.
    properties.set_titles(titles);
    retitle_columns();
    rebuild_menu();
  }
  // New rows follow: the columns fit them as new columns would, narrower too; a dragged width stays.
  for (Gtk::TreeViewColumn *column : get_columns()) column->queue_resize();
}

void SimpleTree_Basic::retitle_columns() {
  const std::vector<Gtk::TreeViewColumn *> columns = get_columns();
  for (unsigned p = 0; p < store->get_shown_columns() && p + 1 < columns.size(); ++p)
    show_title(*columns[p + 1], store->header_text(p));
}

void SimpleTree_Basic::rebuild_menu() {
  if (!menu) return;
  delete menu;
  menu = nullptr;
  build_menu();
}

Gtk::Menu *SimpleTree_Basic::get_menu() {
  if (!menu) build_menu();
  return menu;
}

void SimpleTree_Basic::on_column_changed() {
  rebuild_menu();
  build_columns();
}

void SimpleTree_Basic::fold_all() { collapse_all(); }

void SimpleTree_Basic::unfold_all() { expand_all(); }

// --- tooltips

void SimpleTree_Basic::enable_tooltips(bool on) {
  set_has_tooltip(on);
  if (!on)
    tooltip_connection.disconnect();
  else if (!tooltip_connection.connected())
    tooltip_connection =
        signal_query_tooltip().connect(sigc::mem_fun(*this, &SimpleTree_Basic::on_query_tooltip), true);
}

bool SimpleTree_Basic::on_query_tooltip(int x, int y, bool keyboard_tooltip,
                                        const Glib::RefPtr<Gtk::Tooltip> &tooltip) {
  Gtk::TreeModel::Path path;
  Gtk::TreeViewColumn *column = nullptr;
  if (keyboard_tooltip) {
    get_cursor(path, column);
    if (path.empty()) return false;
  } else {
    int bx = 0, by = 0, cell_x = 0, cell_y = 0;
    convert_widget_to_bin_window_coords(x, y, bx, by);
    if (!get_path_at_pos(bx, by, path, column, cell_x, cell_y)) return false;
  }
  if (!column) return false;
  int index = 0;
  for (const Gtk::TreeViewColumn *c : get_columns()) {
    if (c == column) break;
    ++index;
  }
  const int position = tree_view_rules::data_position(index, store->Properties().Columns());
  const Gtk::TreeModel::iterator row = store->get_iter(path);
  if (position < 0 || !row) return false;
  const cH_RowDataBase data = (*row)[store->get_model_columns().leafdata];
  const SimpleTreeModel_Properties &P = store->Properties();
  show_markup(tooltip, data->tooltip_markup(store->get_sequence().at(unsigned(position)), P.ValueData()));
  set_tooltip_cell(tooltip, &path, column, column->get_first_cell_renderer());
  return true;
}

// --- forwarders

void SimpleTree_Basic::set_standard_titles(const std::vector<std::string> &titles) { store->set_titles(titles); }

void SimpleTree_Basic::set_title(unsigned column, const std::string &title) { store->set_title(column, title); }

void SimpleTree_Basic::set_alignment(const std::vector<float> &alignment) { store->set_alignment(alignment); }

void SimpleTree_Basic::set_resizable(const std::vector<bool> &resizable) { store->set_resizable(resizable); }

void SimpleTree_Basic::set_resizable(bool resizable) {
  store->set_resizable(std::vector<bool>(store->Properties().Columns(), resizable));
}

void SimpleTree_Basic::set_value_data(const void *value_data) { store->set_value_data(value_data); }

void SimpleTree_Basic::set_sum_row_factory(SimpleTreeModel_Properties_Proxy::sum_row_factory_t factory) {
  store->set_sum_row_factory(factory);
}
