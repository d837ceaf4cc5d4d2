// The C++ face of the menu-bar item and its menu: an NSStatusItem showing an image, and an NSMenu
// of plain and check items (status_item.mm on a Mac; the simulator on Linux). Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "shell/macos/status_click.hpp"
#include "shell/tray/icon.hpp"

namespace imlovar::shell::macos::native {

struct MenuEntry {
  std::string label;
  bool check = false;
  bool checked = false;
};

class MenuEvents {
 public:
  virtual ~MenuEvents() = default;
  virtual void will_open() = 0;  // menuNeedsUpdate:, just before the menu shows
  virtual void chosen(std::size_t index) = 0;
};

class Menu {
 public:
  Menu(const std::vector<MenuEntry>& entries, MenuEvents& events);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  void set_checked(std::size_t index, bool checked);
  bool checked(std::size_t index) const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

class StatusItemEvents {
 public:
  virtual ~StatusItemEvents() = default;
  virtual void clicked(const StatusItemClick& click) = 0;
};

class StatusItem {
 public:
  // In the menu bar until destroyed, showing `icon` in its own colours (not a template image).
  StatusItem(const tray::Icon& icon, StatusItemEvents& events);
  ~StatusItem();
  StatusItem(const StatusItem&) = delete;
  StatusItem& operator=(const StatusItem&) = delete;

  // Opens `menu` under the item; returns when the menu has closed.
  void open_menu(Menu& menu);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace imlovar::shell::macos::native
