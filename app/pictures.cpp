/*
 * Maps each Picture value to its embedded PNG bytes and decodes them into pixbufs or image widgets
 * on request. picture_bytes turns the 1-based enum into a 0-based table index and checks its
 * range. decode_picture feeds those bytes to decode_png, and new_picture_image wraps the result in
 * a new Gtk::Image. Every decode goes through decode_png, which raises a process-wide counter that
 * picture_decodes reports.
 */
#include "app/pictures.h"

#include "embedded_pictures.h"  // generated from data/pictures/*.png

#include "Misc/Check.h"

#include <gdkmm/pixbufloader.h>

namespace {

// In the order of Picture, which starts at 1.
const PictureBytes table[picture_count] = {
    {embedded_pictures_01_logo, embedded_pictures_01_logo_size},
    {embedded_pictures_02_unplugged, embedded_pictures_02_unplugged_size},
    {embedded_pictures_03_plugged, embedded_pictures_03_plugged_size},
    {embedded_pictures_04_load_into_wrench, embedded_pictures_04_load_into_wrench_size},
    {embedded_pictures_05_save_to_pc, embedded_pictures_05_save_to_pc_size},
    {embedded_pictures_06_arrow_up, embedded_pictures_06_arrow_up_size},
    {embedded_pictures_07_arrow_down, embedded_pictures_07_arrow_down_size},
    {embedded_pictures_08_arrow_right, embedded_pictures_08_arrow_right_size},
    {embedded_pictures_09_waste_bin, embedded_pictures_09_waste_bin_size},
    {embedded_pictures_10_wrench_head, embedded_pictures_10_wrench_head_size},
    {embedded_pictures_11_arrow_left, embedded_pictures_11_arrow_left_size},
    {embedded_pictures_12_laptop, embedded_pictures_12_laptop_size},
    {embedded_pictures_13_factory_defaults, embedded_pictures_13_factory_defaults_size},
    {embedded_pictures_14_magic_wand, embedded_pictures_14_magic_wand_size},
    {embedded_pictures_15_copy_sheets, embedded_pictures_15_copy_sheets_size},
    {embedded_pictures_16_floppy_disk, embedded_pictures_16_floppy_disk_size},
    {embedded_pictures_17_pencil, embedded_pictures_17_pencil_size},
    {embedded_pictures_18_funnel, embedded_pictures_18_funnel_size},
    {embedded_pictures_19_funnel_crossed, embedded_pictures_19_funnel_crossed_size},
    {embedded_pictures_20_funnel_orange, embedded_pictures_20_funnel_orange_size},
    {embedded_pictures_extension, embedded_pictures_extension_size},
};

// Counts calls to decode_png rather than successful decodes, because it is raised before the
// loader sees any bytes.
std::size_t decodes = 0;

}  // namespace

PictureBytes picture_bytes(Picture picture) {
  // Picture::logo is 1, so logo maps to index 0, and extension, which equals picture_count, maps
  // to the last entry; the check covers values outside 1 to picture_count.
  const int index = static_cast<int>(picture) - 1;
  ADN_CHECK(index >= 0 && index < picture_count);
  return table[index];
}

Glib::RefPtr<Gdk::Pixbuf> decode_png(const unsigned char *data, std::size_t size) {
  ++decodes;
  Glib::RefPtr<Gdk::PixbufLoader> loader = Gdk::PixbufLoader::create();
  loader->write(data, size);
  // Closing tells the loader that no more data follows, so get_pixbuf returns the finished image.
  loader->close();
  return loader->get_pixbuf();
}

Glib::RefPtr<Gdk::Pixbuf> decode_picture(Picture picture) {
  const PictureBytes bytes = picture_bytes(picture);
  return decode_png(bytes.data, bytes.size);
}

Gtk::Image *new_picture_image(Picture picture) { return new Gtk::Image(decode_picture(picture)); }

std::size_t picture_decodes() { return decodes; }
