#include "shell/gtk/hotkey/portal_global_shortcuts.hpp"

#include <atomic>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "util/gobject.hpp"

namespace imlovar::shell::gtk::hotkey {
namespace {

namespace modifier = shell::hotkey::modifier;
using shell::hotkey::Shortcut;
using shell::hotkey::ShortcutState;

constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* SHORTCUTS_INTERFACE = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* REQUEST_INTERFACE = "org.freedesktop.portal.Request";
constexpr const char* SESSION_INTERFACE = "org.freedesktop.portal.Session";

// The key at an XKB position of a US layout's letter rows ("AC01" is "a"); empty elsewhere.
std::string_view key_at(std::string_view position) {
  static constexpr std::pair<std::string_view, std::string_view> ROWS[] = {
      {"AD", "qwertyuiop"}, {"AC", "asdfghjkl"}, {"AB", "zxcvbnm"}};
  if (position.size() != 4 || !g_ascii_isdigit(position[2]) || !g_ascii_isdigit(position[3])) {
    return {};
  }
  const std::size_t number = std::size_t(position[2] - '0') * 10 + std::size_t(position[3] - '0');
  for (const auto& [row, keys] : ROWS) {
    if (position.substr(0, 2) == row && number >= 1 && number <= keys.size()) {
      return keys.substr(number - 1, 1);
    }
  }
  return {};
}

// Request and session objects are named after the caller's unique bus name and a token of its
// choice, so the answer's signal can be subscribed to before the call is made.
std::string sender_part(GDBusConnection* connection) {
  std::string name = g_dbus_connection_get_unique_name(connection);
  if (!name.empty() && name.front() == ':') name.erase(0, 1);
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name;
}

std::string next_token() {
  static std::atomic<unsigned> counter{0};
  return "imlovar" + std::to_string(++counter);
}

class PortalGlobalShortcuts final : public GlobalShortcuts {
 public:
  PortalGlobalShortcuts(GDBusConnection* connection, Handler handler,
                        UnavailableHandler unavailable)
      : connection_(util::GObjectPtr<GDBusConnection>::ref(connection)),
        handler_(std::move(handler)),
        unavailable_(std::move(unavailable)) {
    for (const char* signal : {"Activated", "Deactivated"}) {
      shortcut_signals_.push_back(g_dbus_connection_signal_subscribe(
          connection, PORTAL_NAME, SHORTCUTS_INTERFACE, signal, PORTAL_PATH, nullptr,
          G_DBUS_SIGNAL_FLAGS_NONE, &PortalGlobalShortcuts::on_shortcut_signal, this, nullptr));
    }
    create_session();
  }

  ~PortalGlobalShortcuts() override {
    g_cancellable_cancel(cancellable_.get());
    for (const guint id : shortcut_signals_)
      g_dbus_connection_signal_unsubscribe(connection_.get(), id);
    if (response_signal_ != 0) {
      g_dbus_connection_signal_unsubscribe(connection_.get(), response_signal_);
    }
    // The desktop lets go of the shortcuts with the session.
    if (!session_.empty()) {
      g_dbus_connection_call(connection_.get(), PORTAL_NAME, session_.c_str(), SESSION_INTERFACE,
                             "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                             nullptr, nullptr);
    }
  }

  util::Status register_shortcut(const Shortcut& shortcut) override {
    const std::string id = describe(shortcut);
    if (shortcuts_.contains(id))
      return util::Error{"the shortcut " + id + " is already registered"};
    if (portal_trigger(shortcut).empty()) {
      return util::Error{"the keyboard has no key at the position of " + id};
    }
    shortcuts_.emplace(id, Bound{shortcut});
    if (!session_.empty()) bind();
    return {};
  }

 private:
  struct Bound {
    Shortcut shortcut;
    bool held = false;
  };
  using ResponseHandler = void (PortalGlobalShortcuts::*)(guint32 response, GVariant* results);

  void create_session() {
    const std::string session_token = next_token();
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "session_handle_token",
                          g_variant_new_string(session_token.c_str()));
    request("CreateSession", &options, nullptr, &PortalGlobalShortcuts::on_session_created);
  }

  void bind() {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(sa{sv})"));
    for (const auto& [id, bound] : shortcuts_) {
      GVariantBuilder properties;
      g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
      g_variant_builder_add(&properties, "{sv}", "description", g_variant_new_string(id.c_str()));
      g_variant_builder_add(&properties, "{sv}", "preferred_trigger",
                            g_variant_new_string(portal_trigger(bound.shortcut).c_str()));
      g_variant_builder_add(&list, "(sa{sv})", id.c_str(), &properties);
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    GVariant* leading[] = {g_variant_new_object_path(session_.c_str()),
                           g_variant_builder_end(&list)};
    request("BindShortcuts", &options, leading, &PortalGlobalShortcuts::on_bound);
  }

  // Calls a portal method that answers with a Request object's Response signal. `leading` are
  // the arguments before the trailing ones: (leading..., [parent_window,] options).
  void request(const char* method, GVariantBuilder* options, GVariant* const* leading,
               ResponseHandler on_response) {
    const std::string token = next_token();
    g_variant_builder_add(options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    const std::string path =
        "/org/freedesktop/portal/desktop/request/" + sender_part(connection_.get()) + "/" + token;
    if (response_signal_ != 0)
      g_dbus_connection_signal_unsubscribe(connection_.get(), response_signal_);
    pending_response_ = on_response;
    // The match rule leaves on the connection before the call, so the bus has it before the
    // portal can answer.
    response_signal_ = g_dbus_connection_signal_subscribe(
        connection_.get(), PORTAL_NAME, REQUEST_INTERFACE, "Response", path.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &PortalGlobalShortcuts::on_response, this, nullptr);
    GVariant* parameters;
    if (leading == nullptr) {
      parameters = g_variant_new("(a{sv})", options);
    } else {
      parameters = g_variant_new("(@o@a(sa{sv})sa{sv})", leading[0], leading[1], "", options);
    }
    g_dbus_connection_call(connection_.get(), PORTAL_NAME, PORTAL_PATH, SHORTCUTS_INTERFACE, method,
                           parameters, G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1,
                           cancellable_.get(), &PortalGlobalShortcuts::on_called, this);
  }

  static void on_called(GObject* source, GAsyncResult* result, gpointer data) {
    GError* raw = nullptr;
    const util::GVariantPtr reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw));
    const util::GErrorPtr error(raw);
    if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
    auto* self = static_cast<PortalGlobalShortcuts*>(data);
    if (error)
      self->give_up(std::string("no portal offers global shortcuts (") + error->message + ")");
  }

  static void on_response(GDBusConnection*, const char*, const char*, const char*, const char*,
                          GVariant* parameters, gpointer data) {
    auto* self = static_cast<PortalGlobalShortcuts*>(data);
    guint32 response = 2;
    GVariant* results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    const util::GVariantPtr owned(results);
    g_dbus_connection_signal_unsubscribe(self->connection_.get(), self->response_signal_);
    self->response_signal_ = 0;
    const ResponseHandler handler = self->pending_response_;
    if (handler != nullptr) (self->*handler)(response, results);
  }

  void on_session_created(guint32 response, GVariant* results) {
    if (response != 0) return give_up("the desktop refused a global-shortcuts session");
    // A string in the portal's first versions, an object path in later ones.
    const util::GVariantPtr handle(g_variant_lookup_value(results, "session_handle", nullptr));
    if (!handle || (!g_variant_is_of_type(handle.get(), G_VARIANT_TYPE_STRING) &&
                    !g_variant_is_of_type(handle.get(), G_VARIANT_TYPE_OBJECT_PATH))) {
      return give_up("the portal's session has no handle");
    }
    session_ = g_variant_get_string(handle.get(), nullptr);
    if (!shortcuts_.empty()) bind();
  }

  // A portal may answer with success yet bind nothing (KDE's does when it will not take the key):
  // the answer's list of shortcuts is what counts. An answer without a list says nothing either
  // way.
  void on_bound(guint32 response, GVariant* results) {
    if (response != 0) return give_up("the desktop did not bind the shortcut");
    const util::GVariantPtr bound(
        g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
    if (!bound) return;
    std::vector<std::string> missing;
    for (const auto& [id, unused] : shortcuts_) {
      bool found = false;
      GVariantIter iter;
      g_variant_iter_init(&iter, bound.get());
      const gchar* bound_id = nullptr;
      while (!found && g_variant_iter_next(&iter, "(&s@a{sv})", &bound_id, nullptr)) {
        found = id == bound_id;
      }
      if (!found) missing.push_back(id);
    }
    if (missing.empty()) return;
    std::string names;
    for (const auto& id : missing) names += (names.empty() ? "" : ", ") + id;
    give_up("the desktop's portal answered but bound no key for " + names);
  }

  void give_up(const std::string& reason) {
    if (gave_up_) return;
    gave_up_ = true;
    if (unavailable_) unavailable_(reason);
  }

  static void on_shortcut_signal(GDBusConnection*, const char*, const char*, const char*,
                                 const char* signal, GVariant* parameters, gpointer data) {
    auto* self = static_cast<PortalGlobalShortcuts*>(data);
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) return;
    const char* session = nullptr;
    const char* id = nullptr;
    g_variant_get(parameters, "(&o&sta{sv})", &session, &id, nullptr, nullptr);
    if (self->session_.empty() || self->session_ != session) return;
    const auto found = self->shortcuts_.find(id);
    if (found == self->shortcuts_.end()) return;
    Bound& bound = found->second;
    const bool pressed = std::string_view(signal) == "Activated";
    if (bound.held == pressed) return;  // a repeat, or a release of a press never seen
    bound.held = pressed;
    const Shortcut fired = bound.shortcut;  // the handler may register more shortcuts
    self->handler_(fired, pressed ? ShortcutState::Pressed : ShortcutState::Released);
  }

  util::GObjectPtr<GDBusConnection> connection_;
  Handler handler_;
  UnavailableHandler unavailable_;
  util::GObjectPtr<GCancellable> cancellable_ =
      util::GObjectPtr<GCancellable>::adopt(g_cancellable_new());
  std::vector<guint> shortcut_signals_;
  guint response_signal_ = 0;
  ResponseHandler pending_response_ = nullptr;
  std::string session_;                     // the session's object path once the portal has made it
  std::map<std::string, Bound> shortcuts_;  // by id, the shortcut's description
  bool gave_up_ = false;
};

}  // namespace

std::string portal_trigger(const Shortcut& shortcut) {
  const std::string_view key = key_at(shortcut.key_position);
  if (key.empty()) return "";
  std::string trigger;
  if (shortcut.modifiers & modifier::CONTROL) trigger += "CTRL+";
  if (shortcut.modifiers & modifier::SUPER) trigger += "LOGO+";
  if (shortcut.modifiers & modifier::ALT) trigger += "ALT+";
  if (shortcut.modifiers & modifier::SHIFT) trigger += "SHIFT+";
  return trigger + std::string(key);
}

std::unique_ptr<GlobalShortcuts> make_portal_global_shortcuts(GDBusConnection* connection,
                                                              GlobalShortcuts::Handler handler,
                                                              UnavailableHandler unavailable) {
  return std::make_unique<PortalGlobalShortcuts>(connection, std::move(handler),
                                                 std::move(unavailable));
}

}  // namespace imlovar::shell::gtk::hotkey
