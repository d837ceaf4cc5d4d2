// The tray's menu: plain and check items, acted on by id.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.hpp"

namespace imlovar::shell::tray {

struct MenuItem {
  std::string id;
  std::string label;
  bool check = false;    // a check item rather than a plain one
  bool checked = false;  // its mark when the menu is built
};

// Main thread only.
class Menu {
 public:
  // Called on the main thread with the id of the clicked item. A check item's mark has already
  // flipped when this runs (the toolkit's way); set it from the real state afterwards.
  using ClickHandler = std::function<void(const std::string& id)>;

  virtual ~Menu() = default;

  // Sets a check item's mark without running the click handler; false for an unknown id.
  virtual bool set_checked(std::string_view id, bool checked) = 0;
  // The mark of a check item; nothing for an unknown id or a plain item.
  virtual std::optional<bool> checked(std::string_view id) const = 0;

  // Runs just before the menu opens, however it is opened: the moment to refresh the marks.
  virtual void set_before_show(std::function<void()> before_show) = 0;
};

// Fails when an id is empty or repeated: every shell checks a menu's items with it.
util::Status check_menu_items(const std::vector<MenuItem>& items);

}  // namespace imlovar::shell::tray
