#include "shell/gtk/tray/menu.hpp"

namespace imlovar::shell::gtk::tray {

struct Menu::Entry {
  std::string id;
  bool check = false;
  GtkWidget* widget = nullptr;  // owned by the menu
  Menu* menu = nullptr;
};

util::Result<std::unique_ptr<Menu>> Menu::create(std::vector<MenuItem> items,
                                                 ClickHandler on_click) {
  if (auto checked = shell::tray::check_menu_items(items); !checked) {
    return util::Error{checked.error()};
  }
  std::unique_ptr<Menu> menu(new Menu());
  menu->on_click_ = std::move(on_click);
  menu->menu_ = util::GObjectPtr<GtkWidget>::ref_sink(gtk_menu_new());
  for (MenuItem& item : items) {
    auto entry = std::make_unique<Entry>();
    entry->id = std::move(item.id);
    entry->check = item.check;
    entry->menu = menu.get();
    if (item.check) {
      entry->widget = gtk_check_menu_item_new_with_label(item.label.c_str());
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry->widget), item.checked);
    } else {
      entry->widget = gtk_menu_item_new_with_label(item.label.c_str());
    }
    g_signal_connect(entry->widget, "activate", G_CALLBACK(&Menu::on_activate), entry.get());
    gtk_widget_show(entry->widget);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu->menu_.get()), entry->widget);
    menu->entries_.push_back(std::move(entry));
  }
  return menu;
}

Menu::~Menu() {
  for (auto& entry : entries_) {
    g_signal_handlers_disconnect_by_data(entry->widget, entry.get());
  }
  gtk_widget_destroy(menu_.get());
}

void Menu::on_activate(GtkWidget*, void* data) {
  auto* entry = static_cast<Entry*>(data);
  Menu& menu = *entry->menu;
  // Setting a mark activates the item too; that is not a click.
  if (menu.setting_ || !menu.on_click_) return;
  std::string id = entry->id;  // the handler may change the menu
  menu.on_click_(id);
}

bool Menu::set_checked(std::string_view id, bool checked) {
  for (auto& entry : entries_) {
    if (entry->id != id || !entry->check) continue;
    setting_ = true;
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry->widget), checked);
    setting_ = false;
    return true;
  }
  return false;
}

std::optional<bool> Menu::checked(std::string_view id) const {
  for (const auto& entry : entries_) {
    if (entry->id == id && entry->check) {
      return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(entry->widget)) != FALSE;
    }
  }
  return std::nullopt;
}

void Menu::set_before_show(std::function<void()> before_show) {
  before_show_ = std::move(before_show);
}

void Menu::before_show() {
  if (before_show_) before_show_();
}

GtkWidget* Menu::widget() const { return menu_.get(); }

}  // namespace imlovar::shell::gtk::tray
