// The tray icon: a StatusNotifierItem where a host watches for one, else an XEmbed status icon.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>

#include "shell/gtk/tray/menu.hpp"
#include "shell/tray/icon.hpp"
#include "shell/tray/tray.hpp"
#include "util/result.hpp"

namespace imlovar::shell::gtk::tray {

using shell::tray::Icon;

class Tray final : public shell::tray::Tray {
 public:
  enum class Shown {
    Nowhere,             // not decided yet, or no watcher and no XEmbed (not on X11)
    StatusNotifierItem,  // registered with a StatusNotifierWatcher
    StatusIcon,          // no watcher: the XEmbed icon (embedded only if a tray is there)
  };

  // `activate` runs on a left click (released). Right clicks open `menu`. `connection`: the bus
  // to publish the item on; null means the session bus, if there is one. The menu library always
  // exports on the process's shared session bus, so a connection given must be that one. The
  // item is announced to a watcher only once its menu is on the bus. `no_host` runs each time
  // the icon ends up shown nowhere: no StatusNotifierItem host and no X11.
  static util::Result<std::unique_ptr<Tray>> create(const Icon& icon, std::shared_ptr<Menu> menu,
                                                    std::function<void()> activate,
                                                    GDBusConnection* connection = nullptr,
                                                    std::function<void()> no_host = {});
  ~Tray() override;
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  Shown shown() const;

 private:
  struct State;
  explicit Tray(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace imlovar::shell::gtk::tray
