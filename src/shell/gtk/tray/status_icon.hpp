// The XEmbed tray icon, for desktops whose panel has a system tray but no StatusNotifierItem host.
#pragma once

#include <functional>
#include <memory>

#include "shell/gtk/tray/menu.hpp"
#include "shell/tray/icon.hpp"
#include "util/gobject.hpp"

namespace imlovar::shell::gtk::tray {

using shell::tray::Icon;

class StatusIcon {
 public:
  // Hidden until `set_visible(true)`. A left click (on release) calls `activate`; a right click
  // opens the menu.
  StatusIcon(const Icon& icon, Menu& menu, std::function<void()> activate);
  ~StatusIcon();
  StatusIcon(const StatusIcon&) = delete;
  StatusIcon& operator=(const StatusIcon&) = delete;

  void set_visible(bool visible);
  bool visible() const;

 private:
  static int on_button_release(GtkStatusIcon*, void* event, void* self);
  static void on_popup_menu(GtkStatusIcon*, unsigned button, unsigned time, void* self);

  util::GObjectPtr<GtkStatusIcon> icon_;
  Menu& menu_;
  std::function<void()> activate_;
};

}  // namespace imlovar::shell::gtk::tray
