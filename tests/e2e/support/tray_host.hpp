// A tray host for the end-to-end runs: it owns the StatusNotifierWatcher name on the session bus,
// so the host exports its menu there, and clicks menu items the way a panel would.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace imlovar::e2e {

class TrayHost {
 public:
  TrayHost();
  TrayHost(const TrayHost&) = delete;
  TrayHost& operator=(const TrayHost&) = delete;
  ~TrayHost();

  // The bus name of the first item that registered, once one has.
  std::optional<std::string> wait_for_item(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Forgets the items registered so far (before a restart of the host).
  void forget_items();
  // Sends "clicked" to the menu item labelled `label`; false when there is no such item.
  bool click(const std::string& item, const std::string& label);
  // The labels of the menu's items, top to bottom.
  std::vector<std::string> labels(const std::string& item);
  // The toggle state of the item labelled `label` (1 marked, 0 not); absent when not found.
  std::optional<int> toggle_state(const std::string& item, const std::string& label);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace imlovar::e2e
