// The menu-bar item and its menu: the portable tray interfaces over the native NSStatusItem and
// NSMenu. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/macos/native/status_item.hpp"
#include "shell/tray/icon.hpp"
#include "shell/tray/menu.hpp"
#include "shell/tray/tray.hpp"
#include "util/result.hpp"

namespace imlovar::shell::macos {

class Menu final : public tray::Menu, private native::MenuEvents {
 public:
  // The items in order. Fails when an id is empty or repeated.
  static util::Result<std::unique_ptr<Menu>> create(std::vector<tray::MenuItem> items,
                                                    ClickHandler on_click);

  bool set_checked(std::string_view id, bool checked) override;
  std::optional<bool> checked(std::string_view id) const override;
  void set_before_show(std::function<void()> before_show) override;

  native::Menu& native() const { return *native_; }

 private:
  Menu() = default;
  void will_open() override;
  void chosen(std::size_t index) override;
  std::optional<std::size_t> check_item(std::string_view id) const;

  std::vector<tray::MenuItem> items_;
  std::unique_ptr<native::Menu> native_;
  ClickHandler on_click_;
  std::function<void()> before_show_;
};

class Tray final : public tray::Tray, private native::StatusItemEvents {
 public:
  // `activate` runs when a left click is released; a right click or a Control-click opens `menu`.
  static util::Result<std::unique_ptr<Tray>> create(const tray::Icon& icon,
                                                    std::shared_ptr<Menu> menu,
                                                    std::function<void()> activate);

 private:
  Tray() = default;
  void clicked(const StatusItemClick& click) override;

  std::shared_ptr<Menu> menu_;
  std::function<void()> activate_;
  std::unique_ptr<native::StatusItem> item_;
};

}  // namespace imlovar::shell::macos
