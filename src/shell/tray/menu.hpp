// The tray's menu: plain and check items, acted on by id. One menu serves both tray kinds: it is
// exported over D-Bus for a StatusNotifierItem host and popped up directly by the XEmbed icon.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/gobject.hpp"
#include "util/result.hpp"

namespace imlovar::shell::tray {

struct MenuItem {
  std::string id;
  std::string label;
  bool check = false;    // a check item rather than a plain one
  bool checked = false;  // its mark when the menu is built
};

class Menu {
 public:
  // Called on the main thread with the id of the clicked item. A check item's mark has already
  // flipped when this runs (the toolkit's way); set it from the real state afterwards.
  using ClickHandler = std::function<void(const std::string& id)>;

  // The items in order. An error text when an id is empty or repeated.
  static util::Result<std::unique_ptr<Menu>> create(std::vector<MenuItem> items,
                                                    ClickHandler on_click);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Sets a check item's mark without running the click handler; false for an unknown id.
  bool set_checked(std::string_view id, bool checked);
  // The mark of a check item; nothing for an unknown id or a plain item.
  std::optional<bool> checked(std::string_view id) const;

  // Runs just before the menu opens, in either tray kind: the moment to refresh the marks.
  void set_before_show(std::function<void()> before_show);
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

}  // namespace imlovar::shell::tray
