#include "support/tray_host.hpp"

#include <gio/gio.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace imlovar::e2e {
namespace {

constexpr const char* WATCHER_XML = R"(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>)";

struct Item {
  int id = 0;
  std::string label;
  int toggle_state = -1;
};

void collect_items(GVariant* layout, std::vector<Item>& out) {
  gint32 id = 0;
  GVariant* properties = nullptr;
  GVariant* children = nullptr;
  g_variant_get(layout, "(i@a{sv}@av)", &id, &properties, &children);
  Item item;
  item.id = id;
  const gchar* label = nullptr;
  if (g_variant_lookup(properties, "label", "&s", &label)) item.label = label;
  gint32 toggle = -1;
  if (g_variant_lookup(properties, "toggle-state", "i", &toggle)) item.toggle_state = toggle;
  out.push_back(item);
  GVariantIter iter;
  g_variant_iter_init(&iter, children);
  while (GVariant* child = g_variant_iter_next_value(&iter)) {
    GVariant* inner = g_variant_get_variant(child);
    collect_items(inner, out);
    g_variant_unref(inner);
    g_variant_unref(child);
  }
  g_variant_unref(properties);
  g_variant_unref(children);
}

}  // namespace

struct TrayHost::State {
  GMainContext* context = g_main_context_new();
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  GDBusConnection* connection = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(WATCHER_XML, nullptr);
  std::mutex mutex;
  std::vector<std::string> items;
  std::atomic<bool> started{false};
  std::thread thread;

  static void on_call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                      GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<State*>(data);
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
      const gchar* service = nullptr;
      g_variant_get(parameters, "(&s)", &service);
      const std::lock_guard lock(self->mutex);
      self->items.push_back(service && service[0] == '/' ? sender : service);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                               GError**, gpointer data) {
    auto* self = static_cast<State*>(data);
    if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
    if (g_strcmp0(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
    const std::lock_guard lock(self->mutex);
    std::vector<const gchar*> names;
    for (const auto& item : self->items) names.push_back(item.c_str());
    return g_variant_new_strv(names.data(), static_cast<gssize>(names.size()));
  }

  void run() {
    g_main_context_push_thread_default(context);
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (address) {
      const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
      connection = g_dbus_connection_new_for_address_sync(address, flags, nullptr, nullptr, nullptr);
      g_free(address);
    }
    if (connection && node) {
      static const GDBusInterfaceVTable vtable = {on_call, on_property, nullptr, {}};
      g_dbus_connection_register_object(connection, "/StatusNotifierWatcher", node->interfaces[0], &vtable, this,
                                        nullptr, nullptr);
      GVariant* reply = g_dbus_connection_call_sync(
          connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
          nullptr);
      if (reply) g_variant_unref(reply);
    }
    started = true;
    g_main_loop_run(loop);
    if (connection) {
      g_dbus_connection_close_sync(connection, nullptr, nullptr);
      g_object_unref(connection);
    }
    g_main_context_pop_thread_default(context);
  }

  std::vector<Item> layout(const std::string& item) {
    std::vector<Item> out;
    if (!connection) return out;
    // A panel tells the menu it is about to be shown before it reads it.
    if (GVariant* shown = g_dbus_connection_call_sync(connection, item.c_str(), "/MenuBar", "com.canonical.dbusmenu",
                                                      "AboutToShow", g_variant_new("(i)", 0), nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr)) {
      g_variant_unref(shown);
    }
    GVariant* reply = g_dbus_connection_call_sync(
        connection, item.c_str(), "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
        g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr, nullptr);
    if (!reply) return out;
    GVariant* root = g_variant_get_child_value(reply, 1);
    collect_items(root, out);
    g_variant_unref(root);
    g_variant_unref(reply);
    return out;
  }
};

TrayHost::TrayHost() : state_(std::make_unique<State>()) {
  state_->thread = std::thread([state = state_.get()] { state->run(); });
  while (!state_->started) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TrayHost::~TrayHost() {
  GSource* quit = g_idle_source_new();
  g_source_set_callback(
      quit,
      [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
      },
      state_->loop, nullptr);
  g_source_attach(quit, state_->context);
  g_source_unref(quit);
  state_->thread.join();
  g_main_loop_unref(state_->loop);
  g_main_context_unref(state_->context);
  if (state_->node) g_dbus_node_info_unref(state_->node);
}

std::optional<std::string> TrayHost::wait_for_item(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      const std::lock_guard lock(state_->mutex);
      if (!state_->items.empty()) return state_->items.front();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

void TrayHost::forget_items() {
  const std::lock_guard lock(state_->mutex);
  state_->items.clear();
}

bool TrayHost::click(const std::string& item, const std::string& label) {
  for (const auto& entry : state_->layout(item)) {
    if (entry.label != label) continue;
    GVariant* reply = g_dbus_connection_call_sync(
        state_->connection, item.c_str(), "/MenuBar", "com.canonical.dbusmenu", "Event",
        g_variant_new("(isvu)", entry.id, "clicked", g_variant_new_int32(0), 0u), nullptr, G_DBUS_CALL_FLAGS_NONE,
        5000, nullptr, nullptr);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
  }
  return false;
}

std::vector<std::string> TrayHost::labels(const std::string& item) {
  std::vector<std::string> out;
  for (const auto& entry : state_->layout(item)) {
    if (entry.id != 0) out.push_back(entry.label);  // 0 is the root, which has none
  }
  return out;
}

std::optional<int> TrayHost::toggle_state(const std::string& item, const std::string& label) {
  for (const auto& entry : state_->layout(item)) {
    if (entry.label == label) return entry.toggle_state;
  }
  return std::nullopt;
}

}  // namespace imlovar::e2e
