// The embedded pictures, without a display: every array is an 8-bit RGBA PNG that decodes to the size
// and look its place of use expects, and every use gets a decode of its own.

#include "app/pictures.h"

#include <glibmm/error.h>
#include <glibmm/init.h>
#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Glib and gtkmm's wrapper registrations are set up once for the whole suite, before any case
// decodes, so the Gdk::Pixbuf wrappers can be built without a Gtk::Main.
class PicturesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Glib::init();
    Gtk::Main::init_gtkmm_internals();
  }
};

// Reads four bytes most significant first, the order PNG stores IHDR's width and height in; the
// bytes 00 00 00 90 give 144.
std::uint32_t big_endian(const unsigned char *p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Rgba {
  int r, g, b, a;
};

// The offset uses the rowstride rather than width times channels, because rows may be padded. A
// pixbuf without alpha reports each pixel as opaque (255).
Rgba pixel(const Glib::RefPtr<Gdk::Pixbuf> &pixbuf, int x, int y) {
  const guint8 *p = pixbuf->get_pixels() + y * pixbuf->get_rowstride() + x * pixbuf->get_n_channels();
  return {p[0], p[1], p[2], pixbuf->get_has_alpha() ? p[3] : 255};
}

// Mean colour of the pixels that are at least half opaque: what the eye takes for the picture's colour.
struct Tone {
  double r = 0, g = 0, b = 0;
  int counted = 0;
  // The HSV hue of the mean colour. For (200, 100, 0), red is highest, so h = (100 - 0) / 200 =
  // 0.5, which is 30 degrees. For (200, 0, 100), h = -0.5 becomes -30 + 360 = 330. Equal channels
  // return 0 and avoid dividing by zero.
  double hue() const {  // degrees
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi == lo) return 0;
    double h = hi == r ? (g - b) / (hi - lo) : hi == g ? 2 + (b - r) / (hi - lo) : 4 + (r - g) / (hi - lo);
    return h < 0 ? h * 60 + 360 : h * 60;
  }
  // 1 - min/max, so (200, 100, 0) gives 1 and any grey gives 0. A max of 0 (black) returns 0
  // instead of dividing by zero.
  double saturation() const { return std::max({r, g, b}) == 0 ? 0 : 1 - std::min({r, g, b}) / std::max({r, g, b}); }
};

// Pixels below alpha 128 are skipped, so the clear background does not pull the mean toward black.
// On a fully clear picture counted stays 0 and the means stay 0.
Tone tone(const Glib::RefPtr<Gdk::Pixbuf> &pixbuf) {
  Tone t;
  for (int y = 0; y < pixbuf->get_height(); ++y)
    for (int x = 0; x < pixbuf->get_width(); ++x) {
      const Rgba p = pixel(pixbuf, x, y);
      if (p.a < 128) continue;
      t.r += p.r, t.g += p.g, t.b += p.b, ++t.counted;
    }
  if (t.counted) t.r /= t.counted, t.g /= t.counted, t.b /= t.counted;
  return t;
}

// Chooses which colour check the tone test applies to a picture.
enum class Look { logo, grey, orange, black, black_and_red };

struct Expected {
  Picture picture;
  int width, height;
  Look look;
};

// Every picture except extension: its corners are opaque yellow, so the clear-corner test would
// fail on it. Its pixels are checked one by one in their own test.
const std::vector<Expected> window_pictures = {
    {Picture::logo, 144, 39, Look::logo},
    {Picture::unplugged, 40, 40, Look::grey},
    {Picture::plugged, 40, 40, Look::orange},
    {Picture::load_into_wrench, 198, 40, Look::black},
    {Picture::save_to_pc, 198, 40, Look::black},
    {Picture::arrow_up, 40, 40, Look::black},
    {Picture::arrow_down, 40, 40, Look::black},
    {Picture::arrow_right, 40, 40, Look::black},
    {Picture::waste_bin, 40, 40, Look::black},
    {Picture::wrench_head, 40, 40, Look::black},
    {Picture::arrow_left, 40, 40, Look::black},
    {Picture::laptop, 40, 40, Look::black},
    {Picture::factory_defaults, 40, 40, Look::black_and_red},
    {Picture::magic_wand, 40, 40, Look::black},
    {Picture::copy_sheets, 40, 40, Look::black},
    {Picture::floppy_disk, 40, 40, Look::black},
    {Picture::pencil, 40, 40, Look::black},
    {Picture::funnel, 40, 40, Look::black},
    {Picture::funnel_crossed, 40, 40, Look::black},
    {Picture::funnel_orange, 40, 40, Look::orange},
};

TEST_F(PicturesTest, EveryArrayIsAn8BitRgbaPngOfItsSize) {
  std::vector<Expected> all = window_pictures;
  all.push_back({Picture::extension, 32, 16, Look::orange});
  // Ties the table to picture_count, so a picture added without an entry here fails this case.
  ASSERT_EQ(static_cast<int>(all.size()), picture_count);
  for (const Expected &e : all) {
    SCOPED_TRACE("picture " + std::to_string(static_cast<int>(e.picture)));
    const PictureBytes bytes = picture_bytes(e.picture);
    // 33 bytes hold the 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // CRC), which covers every offset read below.
    ASSERT_GT(bytes.size, 33u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data), 8), "\x89PNG\r\n\x1a\n");
    // After the signature come the chunk's 4-byte length and then its type at 12. IHDR's data
    // starts at 16: width at 16, height at 20, bit depth at 24, colour type at 25.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data) + 12, 4), "IHDR");
    EXPECT_EQ(big_endian(bytes.data + 16), std::uint32_t(e.width));
    EXPECT_EQ(big_endian(bytes.data + 20), std::uint32_t(e.height));
    EXPECT_EQ(bytes.data[24], 8) << "bit depth";
    EXPECT_EQ(bytes.data[25], 6) << "colour type RGBA";
    // The loader gives a cut-off PNG back half drawn, without an error: the whole file must be there.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data) + bytes.size - 12, 12),
              std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));

    // The decoder must also keep the alpha channel, which the colour tests below read.
    const Glib::RefPtr<Gdk::Pixbuf> pixbuf = decode_picture(e.picture);
    ASSERT_TRUE(pixbuf);
    EXPECT_EQ(pixbuf->get_width(), e.width);
    EXPECT_EQ(pixbuf->get_height(), e.height);
    EXPECT_TRUE(pixbuf->get_has_alpha());
  }
}

TEST_F(PicturesTest, LogoIsOpaqueAndTheOthersStandOnClearCorners) {
  for (const Expected &e : window_pictures) {
    SCOPED_TRACE("picture " + std::to_string(static_cast<int>(e.picture)));
    const Glib::RefPtr<Gdk::Pixbuf> pixbuf = decode_picture(e.picture);
    const int w = pixbuf->get_width(), h = pixbuf->get_height();
    // The logo must have no pixel below alpha 255. Every other picture must have its four corner
    // pixels fully clear.
    if (e.look == Look::logo) {
      int see_through = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) see_through += pixel(pixbuf, x, y).a != 255;
      EXPECT_EQ(see_through, 0);
    } else {
      // The far corners sit at w - 1 and h - 1, so a 40 by 40 picture checks (39, 39).
      for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(pixel(pixbuf, x, y).a, 0) << "corner " << x << "," << y;
    }
  }
}

TEST_F(PicturesTest, PictogramsAreBlackThePlugGreyAndTheConnectedOnesOrange) {
  for (const Expected &e : window_pictures) {
    SCOPED_TRACE("picture " + std::to_string(static_cast<int>(e.picture)));
    const Glib::RefPtr<Gdk::Pixbuf> pixbuf = decode_picture(e.picture);
    const Tone t = tone(pixbuf);
    // With 100 or fewer drawn pixels the mean colour says little, so the case stops here.
    ASSERT_GT(t.counted, 100) << "almost nothing drawn";
    switch (e.look) {
      case Look::black:
        // Black means even the brightest mean channel stays under 60.
        EXPECT_LT(std::max({t.r, t.g, t.b}), 60) << t.r << " " << t.g << " " << t.b;
        break;
      case Look::grey:
        // Grey means almost no saturation, with red (and so every channel) in the middle
        // brightness.
        EXPECT_LT(t.saturation(), 0.1);
        EXPECT_GT(t.r, 100);
        EXPECT_LT(t.r, 200);
        break;
      case Look::orange:  // #ee6f02 is at 28 degrees
        EXPECT_GT(t.hue(), 15);
        EXPECT_LT(t.hue(), 40);
        EXPECT_GT(t.saturation(), 0.8);
        EXPECT_GT(t.r, 190);
        break;
      case Look::black_and_red: {
        // Counted pixel by pixel, because the mean of black and red would be neither colour. Only
        // pixels of alpha 200 or more count, which leaves out anti-aliased edges.
        int black = 0, red = 0;
        for (int y = 0; y < pixbuf->get_height(); ++y)
          for (int x = 0; x < pixbuf->get_width(); ++x) {
            const Rgba p = pixel(pixbuf, x, y);
            if (p.a < 200) continue;
            black += p.r < 40 && p.g < 40 && p.b < 40;
            red += p.r > 180 && p.g < 60 && p.b < 60;
          }
        EXPECT_GT(black, 150);
        EXPECT_GT(red, 30);
        break;
      }
      case Look::logo: {  // orange plate, lighter at the top left than at the bottom right
        EXPECT_GT(t.hue(), 15);
        EXPECT_LT(t.hue(), 40);
        // Both points lie 4 pixels in from the 144 by 39 logo's corners: 143 - 4 = 139 and 38 - 4
        // = 34.
        const Rgba top_left = pixel(pixbuf, 4, 4), bottom_right = pixel(pixbuf, 139, 34);
        EXPECT_GT(top_left.r + top_left.g + top_left.b, bottom_right.r + bottom_right.g + bottom_right.b);
        break;
      }
    }
  }
}

// The panel's length sign, to the pixel: Y yellow (255, 237, 0), h the same half transparent,
// o orange (239, 127, 26), . clear. The arrow's shaft is on the 8th and 9th rows, its heads 6 rows tall.
TEST_F(PicturesTest, ExtensionSignHasItsDescribedPixels) {
  // Indexed rows[y][x]; each string holds exactly 32 characters, one per column.
  const char *const rows[16] = {
      "YYYh........................hYYY",  //
      "YYYh........................hYYY",  //
      "YYYh........................hYYY",  //
      "YYYh........................hYYY",  //
      "YYYh........................hYYY",  //
      "YYYh..o..................o..hYYY",  //
      "YYYh.oo..................oo.hYYY",  //
      "YYYhoooooooooooooooooooooooohYYY",  //
      "YYYhoooooooooooooooooooooooohYYY",  //
      "YYYh.oo..................oo.hYYY",  //
      "YYYh..o..................o..hYYY",  //
      "YYYh........................hYYY",  //
      "YYYh........................hYYY",  //
      "YYYh........................hYYY",  //
      "YYYh........................hYYY",  //
      "YYYh........................hYYY",  //
  };
  const Glib::RefPtr<Gdk::Pixbuf> pixbuf = decode_picture(Picture::extension);
  ASSERT_EQ(pixbuf->get_width(), 32);
  ASSERT_EQ(pixbuf->get_height(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const Rgba p = pixel(pixbuf, x, y);
      SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
      switch (rows[y][x]) {
        case 'Y':
          EXPECT_TRUE(p.r == 255 && p.g == 237 && p.b == 0 && p.a == 255);
          break;
        case 'h':
          // Half transparent allows alpha from 112 to 144, around 128.
          EXPECT_TRUE(p.r == 255 && p.g == 237 && p.b == 0 && p.a >= 112 && p.a <= 144) << p.a;
          break;
        case 'o':
          EXPECT_TRUE(p.r == 239 && p.g == 127 && p.b == 26 && p.a == 255);
          break;
        default:
          // A clear pixel is checked only for alpha 0; its colour channels may hold anything.
          EXPECT_EQ(p.a, 0);
      }
    }
}

TEST_F(PicturesTest, EveryUseDecodesItsOwnPixbuf) {
  // The counter difference shows that both calls decoded. Distinct objects and distinct pixel
  // buffers mean a change to one pixbuf cannot show in the other.
  const std::size_t before = picture_decodes();
  const Glib::RefPtr<Gdk::Pixbuf> first = decode_picture(Picture::waste_bin);
  const Glib::RefPtr<Gdk::Pixbuf> second = decode_picture(Picture::waste_bin);
  EXPECT_NE(first->gobj(), second->gobj());
  EXPECT_NE(first->get_pixels(), second->get_pixels());
  EXPECT_EQ(picture_decodes(), before + 2);
}

TEST_F(PicturesTest, BytesThatAreNoPictureRaiseTheToolkitError) {
  // 64 bytes of 0x5a lack the PNG signature; the decode must raise Glib::Error, not return an
  // empty pointer.
  const std::vector<unsigned char> garbage(64, 0x5a);
  EXPECT_THROW(decode_png(garbage.data(), garbage.size()), Glib::Error);
}

}  // namespace
