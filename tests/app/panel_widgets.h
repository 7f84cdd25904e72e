// Reading and driving the fastener panel's widgets in its gui tests, and a window holding a panel
// bound to a fake owner.
#ifndef NORVANE_TESTS_APP_PANEL_WIDGETS_H
#define NORVANE_TESTS_APP_PANEL_WIDGETS_H

#include <gtest/gtest.h>  // before gui_support.h: X11's None macro from gdkx.h breaks gtest's own None

#include "app/torque_settings_dialog.h"

#include <gtk/gtk.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/toolbutton.h>
#include <gtkmm/window.h>

#include <array>
#include <memory>
#include <string>

#include "user_input.h"

namespace {

// The stock id an image shows, empty when it shows no stock image.
inline std::string stock_of(Gtk::Image *image) {
  if (gtk_image_get_storage_type(image->gobj()) != GTK_IMAGE_STOCK) return "";
  gchar *id = nullptr;
  GtkIconSize size;
  gtk_image_get_stock(image->gobj(), &id, &size);
  return id ? id : "";
}

using user::click;

class FakeOwner : public torque_settings_owner {
 public:
  WrenchState state;
  WrenchState connected_wrench() const override { return state; }
};

inline WrenchState connected(int32_t range_code, uint32_t nominal, DeviceType device_type = DeviceType::unknown) {
  WrenchState w;
  w.connected = true;
  w.range_code = range_code;
  w.nominal_torque = nominal;
  w.device_type = device_type;
  return w;
}

// A window holding a panel, and the owner the panel is bound to once a test binds it.
class PanelInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    GUI_REQUIRE_DISPLAY();
    gui::complaints().clear();
    window.reset(new Gtk::Window());
    window->set_title("fastener panel");
    panel.reset(new torque_settings_dialog(nullptr));
    window->add(*panel);
    window->show();
    // The keyboard focus, which a window an earlier case showed may hold: present() asks for it.
    window->present();
    gui::wait_until([&] { return gtk_window_is_active(window->gobj()) != FALSE; }, 2000);
    gui::settle();
  }
  void TearDown() override {
    panel.reset();
    window.reset();
    EXPECT_TRUE(gui::complaints().empty()) << gui::complaints().front();
  }

  // `in` shown with `mask_in` and taken back; the mask that comes back goes to `mask_out`.
  std::array<uint8_t, 28> round_trip(const JointSettingBlock &in, uint16_t mask_in = 0x1FFF,
                                     uint16_t *mask_out = nullptr) {
    JointSettingRecord rec;
    rec.block = in;
    rec.name = "held";
    panel->set_joint(rec);
    panel->show_joint(mask_in);
    gui::settle();
    uint16_t mask = 0;
    const JointSettingRecord back = panel->get_joint(&mask);
    EXPECT_TRUE(back.unfit_fields.empty());
    if (mask_out) *mask_out = mask;
    return back.block.to_bytes();
  }

  FakeOwner owner;
  std::unique_ptr<Gtk::Window> window;  // made once the display is open
  std::unique_ptr<torque_settings_dialog> panel;
};

}  // namespace

#endif
