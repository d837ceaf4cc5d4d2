#include "shell/gtk/tray/tray.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "shell/gtk/tray/status_icon.hpp"
#include "shell/gtk/tray/status_notifier_item.hpp"

namespace imlovar::shell::gtk::tray {
namespace {

constexpr const char* WATCHER_NAME = "org.kde.StatusNotifierWatcher";
constexpr const char* WATCHER_PATH = "/StatusNotifierWatcher";

}  // namespace

struct Tray::State {
  std::shared_ptr<Menu> menu;
  std::function<void()> activate;
  std::function<void()> no_host;
  util::GObjectPtr<GDBusConnection> connection;
  std::unique_ptr<StatusNotifierItem> item;
  std::unique_ptr<StatusIcon> status_icon;
  util::GObjectPtr<GCancellable> cancellable =
      util::GObjectPtr<GCancellable>::adopt(g_cancellable_new());
  unsigned watch = 0;
  Shown shown = Shown::Nowhere;

  // XEmbed icons exist on X11 only: elsewhere there is no tray without a StatusNotifierItem host.
  void fall_back() {
    if (!status_icon) {
      shown = Shown::Nowhere;
      if (no_host) no_host();
      return;
    }
    shown = Shown::StatusIcon;
    status_icon->set_visible(true);
  }

  static void on_watcher_appeared(GDBusConnection*, const char*, const char*, void* data) {
    auto* self = static_cast<State*>(data);
    // A host reads the menu as soon as the item is announced: announce it only once the menu
    // can be read.
    self->item->when_menu_exported([self] { self->register_item(); });
  }

  // The item is announced under the connection's unique name, not its well-known one: that name
  // is ours from the start and never changes owner. A host that watches a well-known name sees
  // it "appear" once more after it has read the item, and GNOME's AppIndicator extension then
  // drops what it read and fails on the item ("Argument two may not be null"), or it finds no
  // owner yet when the name is still being claimed.
  void register_item() {
    g_dbus_connection_call(
        connection.get(), WATCHER_NAME, WATCHER_PATH, WATCHER_NAME, "RegisterStatusNotifierItem",
        g_variant_new("(s)", g_dbus_connection_get_unique_name(connection.get())), nullptr,
        G_DBUS_CALL_FLAGS_NONE, -1, cancellable.get(), &State::on_registered, this);
  }

  static void on_watcher_vanished(GDBusConnection*, const char*, void* data) {
    static_cast<State*>(data)->fall_back();
  }

  static void on_registered(GObject* connection, GAsyncResult* result, void* data) {
    GError* raw_error = nullptr;
    const util::GVariantPtr reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &raw_error));
    if (const util::GErrorPtr error{raw_error}) {
      // A cancelled call means the tray is gone.
      if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        static_cast<State*>(data)->fall_back();
      }
      return;
    }
    auto* self = static_cast<State*>(data);
    self->shown = Shown::StatusNotifierItem;
    if (self->status_icon) self->status_icon->set_visible(false);
  }
};

util::Result<std::unique_ptr<Tray>> Tray::create(const Icon& icon, std::shared_ptr<Menu> menu,
                                                 std::function<void()> activate,
                                                 GDBusConnection* connection,
                                                 std::function<void()> no_host) {
  if (!icon.valid()) return util::Error{"the tray icon's pixels do not match its size"};
  if (!menu) return util::Error{"the tray has no menu"};
  auto state = std::make_unique<State>();
  state->menu = std::move(menu);
  state->activate = std::move(activate);
  state->no_host = std::move(no_host);
  State* raw = state.get();
  auto on_activate = [raw] {
    if (raw->activate) raw->activate();
  };
  if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
    state->status_icon = std::make_unique<StatusIcon>(icon, *state->menu, on_activate);
  }

  if (connection != nullptr) {
    state->connection = util::GObjectPtr<GDBusConnection>::ref(connection);
  } else {
    // No session bus: only the XEmbed icon can be shown.
    state->connection = util::GObjectPtr<GDBusConnection>::adopt(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  }
  if (!state->connection) {
    state->fall_back();
    return std::unique_ptr<Tray>(new Tray(std::move(state)));
  }

  auto on_context_menu = [raw](int x, int y) {
    // Hosts that do not read the exported menu ask the item to open it at a screen point.
    raw->menu->before_show();
    // GTK wants the event that opened a menu; a press of the pointer stands for the host's click.
    GdkWindow* root = gdk_get_default_root_window();
    const util::UniqueCPtr<GdkEvent, gdk_event_free> press(gdk_event_new(GDK_BUTTON_PRESS));
    // The event keeps a reference of its window, which gdk_event_free drops.
    press->button.window = GDK_WINDOW(g_object_ref(root));
    press->button.button = GDK_BUTTON_SECONDARY;
    press->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(
        press.get(), gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    GdkRectangle point{x, y, 1, 1};
    gtk_menu_popup_at_rect(GTK_MENU(raw->menu->widget()), root, &point, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, press.get());
  };
  auto item = StatusNotifierItem::create(state->connection.get(), icon, *state->menu,
                                         {on_activate, on_context_menu});
  if (!item) return util::Error{item.error()};
  state->item = std::move(*item);
  state->watch = g_bus_watch_name_on_connection(
      state->connection.get(), WATCHER_NAME, G_BUS_NAME_WATCHER_FLAGS_NONE,
      &State::on_watcher_appeared, &State::on_watcher_vanished, raw, nullptr);
  return std::unique_ptr<Tray>(new Tray(std::move(state)));
}

Tray::Tray(std::unique_ptr<State> state) : state_(std::move(state)) {}

Tray::~Tray() {
  g_cancellable_cancel(state_->cancellable.get());
  if (state_->watch != 0) g_bus_unwatch_name(state_->watch);
}

Tray::Shown Tray::shown() const { return state_->shown; }

}  // namespace imlovar::shell::gtk::tray
