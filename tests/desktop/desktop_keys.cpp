#include "desktop_keys.hpp"

#include <gio/gio.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "fake-input-client-protocol.h"

#include <chrono>
#include <thread>

namespace imlovar::desktop {
namespace {

constexpr const char* MUTTER = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* MUTTER_PATH = "/org/gnome/Mutter/RemoteDesktop";
constexpr const char* SESSION = "org.gnome.Mutter.RemoteDesktop.Session";

// The session lives as long as the D-Bus connection that made it.
class MutterKeys final : public KeySender {
 public:
  MutterKeys(GDBusConnection* connection, std::string session)
      : connection_(connection), session_(std::move(session)) {}
  ~MutterKeys() override {
    call("Stop", nullptr);
    g_object_unref(connection_);
  }
  bool key(unsigned evdev_code, bool pressed) override {
    return call("NotifyKeyboardKeycode", g_variant_new("(ub)", evdev_code, pressed));
  }
  bool call(const char* method, GVariant* arguments) {
    GVariant* reply = g_dbus_connection_call_sync(connection_, MUTTER, session_.c_str(), SESSION,
                                                  method, arguments, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply == nullptr) return false;
    g_variant_unref(reply);
    return true;
  }

 private:
  GDBusConnection* connection_;
  std::string session_;
};

}  // namespace

std::unique_ptr<KeySender> mutter_keys() {
  // A private connection: the session ends with it, not with the process's shared one.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (address == nullptr) return nullptr;
  GDBusConnection* own = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  if (own == nullptr) return nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(own, MUTTER, MUTTER_PATH, MUTTER, "CreateSession", nullptr,
                                  G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                  nullptr);
  if (reply == nullptr) {
    g_object_unref(own);
    return nullptr;
  }
  const gchar* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  auto keys = std::make_unique<MutterKeys>(own, path);
  g_variant_unref(reply);
  if (!keys->call("Start", nullptr)) return nullptr;
  return keys;
}

// KWin's fake input, bound on a Wayland connection of its own.
class KwinKeys final : public KeySender {
 public:
  ~KwinKeys() override {
    if (input_ != nullptr) org_kde_kwin_fake_input_destroy(input_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (display_ != nullptr) wl_display_disconnect(display_);
  }
  bool connect() {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) return false;
    registry_ = wl_display_get_registry(display_);
    static const wl_registry_listener listener = {on_global, on_global_remove};
    wl_registry_add_listener(registry_, &listener, this);
    if (wl_display_roundtrip(display_) < 0 || input_ == nullptr) return false;
    org_kde_kwin_fake_input_authenticate(input_, "imlovar tests", "types the test words");
    return wl_display_roundtrip(display_) >= 0;
  }
  bool key(unsigned evdev_code, bool pressed) override {
    org_kde_kwin_fake_input_keyboard_key(input_, evdev_code, pressed ? 1 : 0);
    return wl_display_roundtrip(display_) >= 0;
  }

 private:
  static void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version) {
    auto* self = static_cast<KwinKeys*>(data);
    if (std::string_view(interface) == org_kde_kwin_fake_input_interface.name && version >= 4) {
      self->input_ = static_cast<org_kde_kwin_fake_input*>(
          wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
  }
  static void on_global_remove(void*, wl_registry*, uint32_t) {}

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  org_kde_kwin_fake_input* input_ = nullptr;
};

std::unique_ptr<KeySender> kwin_keys() {
  auto keys = std::make_unique<KwinKeys>();
  if (!keys->connect()) return nullptr;
  return keys;
}

Layout::Layout(const std::string& name) {
  context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (context_ == nullptr) return;
  const xkb_rule_names names{"evdev", "pc105", name.c_str(), "", ""};
  keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

Layout::~Layout() {
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  if (context_ != nullptr) xkb_context_unref(context_);
}

bool Layout::type(KeySender& keys, std::u32string_view text) const {
  if (keymap_ == nullptr) return false;
  for (const char32_t c : text) {
    const xkb_keysym_t wanted = xkb_utf32_to_keysym(c);
    bool sent = false;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= last && !sent; ++code) {
      // Levels 1 and 2 of the first group: plain and with Shift.
      for (xkb_level_index_t level = 0; level < 2 && !sent; ++level) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap_, code, 0, level, &syms) != 1 ||
            syms[0] != wanted) {
          continue;
        }
        const unsigned evdev = code - 8;
        const bool shift = level == 1;
        if ((shift && !keys.key(KEY_LEFTSHIFT, true)) || !keys.key(evdev, true) ||
            !keys.key(evdev, false) || (shift && !keys.key(KEY_LEFTSHIFT, false))) {
          return false;
        }
        sent = true;
      }
    }
    if (!sent) return false;
  }
  return true;
}

}  // namespace imlovar::desktop
