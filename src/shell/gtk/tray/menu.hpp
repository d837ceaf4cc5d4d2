// The tray's menu as a GtkMenu. One menu serves both tray kinds: it is exported over D-Bus for a
// StatusNotifierItem host and popped up directly by the XEmbed icon.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/tray/menu.hpp"
#include "util/gobject.hpp"
#include "util/result.hpp"

namespace imlovar::shell::gtk::tray {

using shell::tray::MenuItem;

class Menu final : public shell::tray::Menu {
 public:
  // The items in order. Fails when an id is empty or repeated.
  static util::Result<std::unique_ptr<Menu>> create(std::vector<MenuItem> items,
                                                    ClickHandler on_click);
  ~Menu() override;
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  bool set_checked(std::string_view id, bool checked) override;
  std::optional<bool> checked(std::string_view id) const override;
  void set_before_show(std::function<void()> before_show) override;

  // Called by the tray just before the menu opens.
  void before_show();

  // The GtkMenu, owned by this object.
  GtkWidget* widget() const;

 private:
  struct Entry;
  Menu() = default;
  static void on_activate(GtkWidget* item, void* self);

  util::GObjectPtr<GtkWidget> menu_;
  std::vector<std::unique_ptr<Entry>> entries_;
  ClickHandler on_click_;
  std::function<void()> before_show_;
  bool setting_ = false;  // a mark is being set by the program, not clicked
};

}  // namespace imlovar::shell::gtk::tray
