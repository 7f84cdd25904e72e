/*
 * Decodes the two embedded PNG expander pictures once, into function-local statics, and hands out
 * references to them.
 */
#include "widgets/tree_expander_pictures.h"

#include "widget_pictures.h"

#include "Misc/Check.h"

#include <gdkmm/pixbufloader.h>

namespace tree_expander {

namespace {

Glib::RefPtr<Gdk::Pixbuf> decode(const unsigned char *bytes, std::size_t size) {
  // The loader accepts PNG only. close() finishes decoding, so get_pixbuf is read after it, and
  // ADN_CHECK stops on bytes that yield no picture.
  const Glib::RefPtr<Gdk::PixbufLoader> loader = Gdk::PixbufLoader::create("png");
  loader->write(bytes, gsize(size));
  loader->close();
  Glib::RefPtr<Gdk::Pixbuf> pixbuf = loader->get_pixbuf();
  ADN_CHECK(pixbuf);
  return pixbuf;
}

}  // namespace

const Glib::RefPtr<Gdk::Pixbuf> &picture(bool expanded) {
  // Both statics are built on the first call, whichever picture it asks for. Later calls return
  // references to the same pixbufs.
  static const Glib::RefPtr<Gdk::Pixbuf> plus =
      decode(widget_pictures_tree_expander_plus, widget_pictures_tree_expander_plus_size);
  static const Glib::RefPtr<Gdk::Pixbuf> minus =
      decode(widget_pictures_tree_expander_minus, widget_pictures_tree_expander_minus_size);
  return expanded ? minus : plus;
}

}  // namespace tree_expander
