#ifndef NORVANE_APP_PICTURES_H
#define NORVANE_APP_PICTURES_H

#include <gdkmm/pixbuf.h>
#include <glibmm/refptr.h>
#include <gtkmm/image.h>

#include <cstddef>

// The program's own pictures: PNG bytes embedded at build time from data/pictures/*.png, so that no
// picture file is needed at run time. The windows' pictures are numbered 1 to 20; the fastener
// panel's length sign comes last.
enum class Picture {
  logo = 1,              // header: the brand logo, 144x39, opaque
  unplugged,             // header: no wrench connected (grey plug and socket apart)
  plugged,               // header: a wrench connected (orange, joined)
  load_into_wrench,      // 198x40: wrench head, arrow LOAD pointing left, laptop
  save_to_pc,            // 198x40: wrench head, arrow SAVE pointing right, laptop
  arrow_up,
  arrow_down,
  arrow_right,
  waste_bin,
  wrench_head,
  arrow_left,
  laptop,
  factory_defaults,      // anticlockwise arrow around a red "!"
  magic_wand,
  copy_sheets,
  floppy_disk,
  pencil,
  funnel,
  funnel_crossed,
  funnel_orange,
  extension,             // the panel's sign of a length between two faces, 32x16
};
constexpr int picture_count = static_cast<int>(Picture::extension);

struct PictureBytes {
  const unsigned char *data;
  std::size_t size;
};

PictureBytes picture_bytes(Picture picture);

// A fresh decode at every call: no two image widgets share a pixbuf. Bytes that are no picture raise
// the toolkit's error (a Glib::Error), which the callers let through.
Glib::RefPtr<Gdk::Pixbuf> decode_png(const unsigned char *data, std::size_t size);
Glib::RefPtr<Gdk::Pixbuf> decode_picture(Picture picture);

// A new image widget showing its own decode of `picture`; the caller hands it to its container.
Gtk::Image *new_picture_image(Picture picture);

// How many decodes the process has made, so a test can count a window's decodes.
std::size_t picture_decodes();

#endif
