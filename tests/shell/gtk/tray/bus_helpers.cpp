#include "bus_helpers.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace imlovar::shell::gtk::tray::testing {
namespace {

constexpr const char* WATCHER_XML = R"xml(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>)xml";

void watcher_method(GDBusConnection*, const char*, const char*, const char*, const char* method,
                    GVariant* parameters, GDBusMethodInvocation* invocation, void* data) {
  if (std::string_view(method) == "RegisterStatusNotifierItem") {
    const char* service = nullptr;
    g_variant_get(parameters, "(&s)", &service);
    auto* watcher = static_cast<TestWatcher*>(data);
    watcher->registered.emplace_back(service);
    if (watcher->on_register) watcher->on_register(service);
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* watcher_property(GDBusConnection*, const char*, const char*, const char*,
                           const char* property, GError**, void*) {
  std::string_view name = property;
  if (name == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
  if (name == "ProtocolVersion") return g_variant_new_int32(0);
  return g_variant_new_strv(nullptr, 0);
}

}  // namespace

GDBusConnection* new_session_connection() {
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address,
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  if (connection == nullptr) throw std::runtime_error("no session bus");
  return connection;
}

GVariant* call(GDBusConnection* connection, const char* name, const char* path,
               const char* interface, const char* method, GVariant* parameters,
               std::string* error_text) {
  struct Result {
    GVariant* reply = nullptr;
    std::string error;
    bool done = false;
  } result;
  g_dbus_connection_call(
      connection, name, path, interface, method, parameters, nullptr, G_DBUS_CALL_FLAGS_NONE, 15000,
      nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* r = static_cast<Result*>(data);
        GError* error = nullptr;
        r->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), async, &error);
        if (error != nullptr) {
          r->error = error->message;
          g_error_free(error);
        }
        r->done = true;
      },
      &result);
  // The call's own time-out answers first; this only guards a loop that never dispatches it.
  if (!pump_until([&] { return result.done; })) result.error = "no answer";
  if (error_text != nullptr) *error_text = result.error;
  return result.reply;
}

TestWatcher::TestWatcher() {
  connection_ = new_session_connection();
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(WATCHER_XML, nullptr);
  static const GDBusInterfaceVTable vtable = {&watcher_method, &watcher_property, nullptr, {}};
  object_ = g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher",
                                              node->interfaces[0], &vtable, this, nullptr, nullptr);
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "RequestName", g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 15000, nullptr, nullptr);
  if (reply == nullptr) throw std::runtime_error("cannot own the watcher name");
  g_variant_unref(reply);
}

TestWatcher::~TestWatcher() {
  g_dbus_connection_unregister_object(connection_, object_);
  g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_object_unref(connection_);
}

std::vector<LayoutItem> get_layout(GDBusConnection* host, const std::string& name) {
  const char* no_properties[] = {nullptr};
  std::string error;
  GVariant* reply = call(host, name.c_str(), "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                         g_variant_new("(ii^as)", 0, -1, no_properties), &error);
  std::vector<LayoutItem> items;
  if (reply == nullptr) {
    ADD_FAILURE() << "GetLayout on " << name << " failed: " << error;
    return items;
  }
  guint revision = 0;
  GVariant* root = nullptr;
  g_variant_get(reply, "(u@(ia{sv}av))", &revision, &root);
  GVariant* children = g_variant_get_child_value(root, 2);
  for (gsize i = 0; i < g_variant_n_children(children); ++i) {
    GVariant* boxed = g_variant_get_child_value(children, i);
    GVariant* child = g_variant_get_variant(boxed);
    LayoutItem item;
    GVariant* properties = nullptr;
    g_variant_get(child, "(i@a{sv}av)", &item.id, &properties, nullptr);
    GVariantDict dict;
    g_variant_dict_init(&dict, properties);
    const char* text = nullptr;
    if (g_variant_dict_lookup(&dict, "label", "&s", &text)) item.label = text;
    if (g_variant_dict_lookup(&dict, "toggle-type", "&s", &text)) item.toggle_type = text;
    g_variant_dict_lookup(&dict, "toggle-state", "i", &item.toggle_state);
    gboolean flag = TRUE;
    if (g_variant_dict_lookup(&dict, "visible", "b", &flag)) item.visible = flag;
    if (g_variant_dict_lookup(&dict, "enabled", "b", &flag)) item.enabled = flag;
    g_variant_dict_clear(&dict);
    g_variant_unref(properties);
    g_variant_unref(child);
    g_variant_unref(boxed);
    items.push_back(item);
  }
  g_variant_unref(children);
  g_variant_unref(root);
  g_variant_unref(reply);
  return items;
}

void click(GDBusConnection* host, const std::string& name, int id) {
  std::string error;
  GVariant* reply =
      call(host, name.c_str(), "/MenuBar", "com.canonical.dbusmenu", "Event",
           g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u), &error);
  if (reply == nullptr) {
    ADD_FAILURE() << "Event \"clicked\" for item " << id << " on " << name << " failed: " << error;
    return;
  }
  g_variant_unref(reply);
}

}  // namespace imlovar::shell::gtk::tray::testing
