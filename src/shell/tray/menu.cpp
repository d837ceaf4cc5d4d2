#include "shell/tray/menu.hpp"

#include <set>

namespace imlovar::shell::tray {

util::Status check_menu_items(const std::vector<MenuItem>& items) {
  std::set<std::string_view> ids;
  for (const MenuItem& item : items) {
    if (item.id.empty()) return util::Error{"a menu item has an empty id"};
    if (!ids.insert(item.id).second) {
      return util::Error{"the menu item id \"" + item.id + "\" is repeated"};
    }
  }
  return {};
}

}  // namespace imlovar::shell::tray
