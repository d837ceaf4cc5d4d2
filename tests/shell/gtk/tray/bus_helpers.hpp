// A second client on the session bus for tests: a StatusNotifierWatcher and a tray host.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace imlovar::shell::gtk::tray::testing {

// Pumps the default main context until `done` holds; a generous time-out only guards hangs.
template <typename Done>
bool pump_until(Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A connection of its own, so calls into this process's objects travel over the bus.
GDBusConnection* new_session_connection();

// Calls a method and pumps the loop until the answer; the reply (owned) or null with `error` set.
GVariant* call(GDBusConnection* connection, const char* name, const char* path,
               const char* interface, const char* method, GVariant* parameters,
               std::string* error = nullptr);

// Owns org.kde.StatusNotifierWatcher and records what registers with it.
class TestWatcher {
 public:
  TestWatcher();
  ~TestWatcher();
  std::vector<std::string> registered;
  // Runs inside the registration call, before the answer: the earliest moment a host can act.
  std::function<void(const std::string& service)> on_register;

 private:
  GDBusConnection* connection_ = nullptr;
  unsigned object_ = 0;
};

// One item of a com.canonical.dbusmenu layout.
struct LayoutItem {
  int id = 0;
  std::string label;
  std::string toggle_type;  // "checkmark" for check items
  int toggle_state = -1;    // 1 marked, 0 not, -1 absent
  bool visible = true;
  bool enabled = true;
};

// The whole layout below the root; a failing call is a test failure (with the bus's error text)
// and answers no items.
std::vector<LayoutItem> get_layout(GDBusConnection* host, const std::string& name);

// Sends the "clicked" event for one item and waits for the reply; a failing call is a test failure.
void click(GDBusConnection* host, const std::string& name, int id);

}  // namespace imlovar::shell::gtk::tray::testing
