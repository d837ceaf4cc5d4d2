#include "shell/gtk/tray/status_notifier_item.hpp"

#include <libdbusmenu-glib/server.h>
#include <libdbusmenu-gtk/parser.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <utility>

namespace imlovar::shell::gtk::tray {
namespace {

constexpr const char* INTERFACE_XML = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

GDBusInterfaceInfo* interface_info() {
  // Parsed once; lives for the process like the type system's own data.
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(INTERFACE_XML, nullptr);
  return node->interfaces[0];
}

GVariant* empty_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

std::string next_bus_name() {
  static std::atomic<unsigned> counter{0};
  return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

util::Result<std::unique_ptr<StatusNotifierItem>> StatusNotifierItem::create(
    GDBusConnection* connection, const Icon& icon, Menu& menu, Callbacks callbacks) {
  if (!icon.valid()) return util::Error{"the tray icon's pixels do not match its size"};
  std::unique_ptr<StatusNotifierItem> item(new StatusNotifierItem());
  item->connection_ = util::GObjectPtr<GDBusConnection>::ref(connection);
  item->pixmap_ = to_argb_network_order(icon);
  item->width_ = icon.width;
  item->height_ = icon.height;
  item->menu_ = &menu;
  item->callbacks_ = std::move(callbacks);

  static const GDBusInterfaceVTable vtable = {
      &StatusNotifierItem::on_method_call, &StatusNotifierItem::on_get_property, nullptr, {}};
  GError* error = nullptr;
  item->registration_ = g_dbus_connection_register_object(connection, ITEM_PATH, interface_info(),
                                                          &vtable, item.get(), nullptr, &error);
  if (item->registration_ == 0) {
    const util::GErrorPtr owned(error);
    return util::Error{std::string("cannot export the tray item: ") + owned->message};
  }

  // The menu library registers its object on the bus only once its own bus look-up completes,
  // and announces it with LayoutUpdated right after; that signal, sent back to us by the bus,
  // says the menu can be read. Subscribed before the server exists, so it cannot be missed.
  item->layout_subscription_ = g_dbus_connection_signal_subscribe(
      connection, g_dbus_connection_get_unique_name(connection), "com.canonical.dbusmenu",
      "LayoutUpdated", MENU_PATH, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      &StatusNotifierItem::on_layout_updated, item.get(), nullptr);

  // The menu: the toolkit menu mirrored item by item, marks included, by the dbusmenu parser.
  item->root_ =
      util::GObjectPtr<DbusmenuMenuitem>::adopt(dbusmenu_gtk_parse_menu_structure(menu.widget()));
  if (!item->root_) return util::Error{"cannot export the tray menu"};
  g_signal_connect(item->root_.get(), DBUSMENU_MENUITEM_SIGNAL_ABOUT_TO_SHOW,
                   G_CALLBACK(&StatusNotifierItem::on_about_to_show), item.get());
  item->server_ = util::GObjectPtr<DbusmenuServer>::adopt(dbusmenu_server_new(MENU_PATH));
  dbusmenu_server_set_root(item->server_.get(), item->root_.get());

  item->bus_name_ = next_bus_name();
  item->name_owner_ =
      g_bus_own_name_on_connection(connection, item->bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                   nullptr, nullptr, nullptr, nullptr);
  return item;
}

StatusNotifierItem::~StatusNotifierItem() {
  if (layout_subscription_ != 0) {
    g_dbus_connection_signal_unsubscribe(connection_.get(), layout_subscription_);
  }
  if (name_owner_ != 0) g_bus_unown_name(name_owner_);
  if (root_) g_signal_handlers_disconnect_by_data(root_.get(), this);
  server_.reset();
  root_.reset();
  if (registration_ != 0) g_dbus_connection_unregister_object(connection_.get(), registration_);
}

void StatusNotifierItem::on_method_call(GDBusConnection*, const char*, const char*, const char*,
                                        const char* method, GVariant* parameters,
                                        GDBusMethodInvocation* invocation, void* data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (std::strcmp(method, "Activate") == 0) {
    if (self->callbacks_.activate) self->callbacks_.activate();
  } else if (std::strcmp(method, "ContextMenu") == 0) {
    int x = 0, y = 0;
    g_variant_get(parameters, "(ii)", &x, &y);
    if (self->callbacks_.context_menu) self->callbacks_.context_menu(x, y);
  }
  // SecondaryActivate (middle click) and Scroll do nothing.
}

GVariant* StatusNotifierItem::on_get_property(GDBusConnection*, const char*, const char*,
                                              const char*, const char* property, GError**,
                                              void* data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  std::string_view name = property;
  if (name == "Category") return g_variant_new_string("ApplicationStatus");
  if (name == "Id") return g_variant_new_string("imlovar");
  if (name == "Status") return g_variant_new_string("Active");
  if (name == "WindowId") return g_variant_new_int32(0);
  if (name == "IconPixmap") {
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, self->pixmap_.data(),
                                                self->pixmap_.size(), 1);
    GVariant* pixmap = g_variant_new("(ii@ay)", self->width_, self->height_, bytes);
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), &pixmap, 1);
  }
  if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") return empty_pixmaps();
  if (name == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", empty_pixmaps(), "", "");
  if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (name == "Menu") return g_variant_new_object_path(MENU_PATH);
  // Title, the icon names and the theme path: empty, so hosts show the pixels and no text.
  return g_variant_new_string("");
}

int StatusNotifierItem::on_about_to_show(DbusmenuMenuitem*, void* data) {
  static_cast<StatusNotifierItem*>(data)->menu_->before_show();
  return FALSE;  // the marks are already current in the exported layout
}

void StatusNotifierItem::when_menu_exported(std::function<void()> then) {
  if (menu_exported_) {
    then();
  } else {
    on_menu_exported_ = std::move(then);
  }
}

void StatusNotifierItem::on_layout_updated(GDBusConnection*, const char*, const char*, const char*,
                                           const char*, GVariant*, void* data) {
  auto* self = static_cast<StatusNotifierItem*>(data);
  if (self->menu_exported_) return;
  self->menu_exported_ = true;
  g_dbus_connection_signal_unsubscribe(self->connection_.get(), self->layout_subscription_);
  self->layout_subscription_ = 0;
  if (auto then = std::exchange(self->on_menu_exported_, nullptr)) then();
}

}  // namespace imlovar::shell::gtk::tray
