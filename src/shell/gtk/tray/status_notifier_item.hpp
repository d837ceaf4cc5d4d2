// A StatusNotifierItem on the session bus with its menu exported over com.canonical.dbusmenu.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/gtk/tray/menu.hpp"
#include "shell/tray/icon.hpp"
#include "util/gobject.hpp"
#include "util/result.hpp"

typedef struct _DbusmenuServer DbusmenuServer;
typedef struct _DbusmenuMenuitem DbusmenuMenuitem;

namespace imlovar::shell::gtk::tray {

using shell::tray::Icon;

inline constexpr const char* ITEM_PATH = "/StatusNotifierItem";
inline constexpr const char* MENU_PATH = "/MenuBar";

class StatusNotifierItem {
 public:
  struct Callbacks {
    std::function<void()> activate;              // left click
    std::function<void(int, int)> context_menu;  // a host that wants the item to open its menu
  };

  // Exports the item and the menu on `connection`; an error text when they cannot be exported.
  static util::Result<std::unique_ptr<StatusNotifierItem>> create(GDBusConnection* connection,
                                                                  const Icon& icon, Menu& menu,
                                                                  Callbacks callbacks);
  ~StatusNotifierItem();

  // The well-known bus name under which hosts find the item.
  const std::string& bus_name() const { return bus_name_; }

  // Runs `then` once the menu is on the bus (at once if it already is). The menu library looks
  // the bus up asynchronously, so a host told about the item earlier would find no menu. A later
  // call replaces a `then` still waiting.
  void when_menu_exported(std::function<void()> then);

 private:
  StatusNotifierItem() = default;
  static void on_method_call(GDBusConnection*, const char* sender, const char* path,
                             const char* interface, const char* method, GVariant* parameters,
                             GDBusMethodInvocation* invocation, void* self);
  static GVariant* on_get_property(GDBusConnection*, const char* sender, const char* path,
                                   const char* interface, const char* property, GError** error,
                                   void* self);
  static int on_about_to_show(DbusmenuMenuitem*, void* self);
  static void on_layout_updated(GDBusConnection*, const char* sender, const char* path,
                                const char* interface, const char* signal, GVariant* parameters,
                                void* self);

  util::GObjectPtr<GDBusConnection> connection_;
  unsigned registration_ = 0;
  unsigned name_owner_ = 0;
  std::string bus_name_;
  util::GObjectPtr<DbusmenuServer> server_;
  util::GObjectPtr<DbusmenuMenuitem> root_;
  std::vector<std::uint8_t> pixmap_;
  int width_ = 0;
  int height_ = 0;
  Menu* menu_ = nullptr;
  Callbacks callbacks_;
  unsigned layout_subscription_ = 0;  // until the menu's first LayoutUpdated comes back
  bool menu_exported_ = false;
  std::function<void()> on_menu_exported_;
};

}  // namespace imlovar::shell::gtk::tray
