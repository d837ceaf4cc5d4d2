#include "shell/macos/tray.hpp"

namespace imlovar::shell::macos {

util::Result<std::unique_ptr<Menu>> Menu::create(std::vector<tray::MenuItem> items,
                                                 ClickHandler on_click) {
  if (auto checked = tray::check_menu_items(items); !checked) return util::Error{checked.error()};
  std::unique_ptr<Menu> menu(new Menu());
  std::vector<native::MenuEntry> entries;
  for (const tray::MenuItem& item : items) {
    entries.push_back({item.label, item.check, item.check && item.checked});
  }
  menu->items_ = std::move(items);
  menu->on_click_ = std::move(on_click);
  menu->native_ = std::make_unique<native::Menu>(entries, static_cast<native::MenuEvents&>(*menu));
  return menu;
}

std::optional<std::size_t> Menu::check_item(std::string_view id) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].id == id && items_[i].check) return i;
  }
  return std::nullopt;
}

bool Menu::set_checked(std::string_view id, bool checked) {
  const auto index = check_item(id);
  if (!index) return false;
  native_->set_checked(*index, checked);
  return true;
}

std::optional<bool> Menu::checked(std::string_view id) const {
  const auto index = check_item(id);
  if (!index) return std::nullopt;
  return native_->checked(*index);
}

void Menu::set_before_show(std::function<void()> before_show) {
  before_show_ = std::move(before_show);
}

void Menu::will_open() {
  if (before_show_) before_show_();
}

// AppKit leaves a check item's mark alone when it is chosen; flipping it here keeps the promise
// of tray::Menu on every shell (the handler then sets it from the real state).
void Menu::chosen(std::size_t index) {
  if (index >= items_.size()) return;
  const std::string id = items_[index].id;  // the handler may change the menu
  if (items_[index].check) native_->set_checked(index, !native_->checked(index));
  if (on_click_) on_click_(id);
}

util::Result<std::unique_ptr<Tray>> Tray::create(const tray::Icon& icon, std::shared_ptr<Menu> menu,
                                                 std::function<void()> activate) {
  if (!icon.valid()) return util::Error{"the tray icon's pixels do not match its size"};
  if (!menu) return util::Error{"the tray has no menu"};
  std::unique_ptr<Tray> tray(new Tray());
  tray->menu_ = std::move(menu);
  tray->activate_ = std::move(activate);
  tray->item_ =
      std::make_unique<native::StatusItem>(icon, static_cast<native::StatusItemEvents&>(*tray));
  return tray;
}

void Tray::clicked(const StatusItemClick& click) {
  switch (action_for(click)) {
    case StatusItemAction::TogglePanel:
      if (activate_) activate_();
      break;
    case StatusItemAction::OpenMenu:
      item_->open_menu(menu_->native());
      break;
    case StatusItemAction::None:
      break;
  }
}

}  // namespace imlovar::shell::macos
