#include "shell/application.hpp"

#include <glib-unix.h>
#include <malloc.h>

#include <csignal>
#include <iostream>

#include "live/bridge.hpp"
#include "live/controller.hpp"
#include "shell/app_core.hpp"
#include "shell/default_icon.hpp"
#include "shell/page_bridge.hpp"
#include "shell/scheme.hpp"

namespace imlovar::shell {
namespace {

// The page's web process settles at about 30 MB of its own; above this limit it is asked, at
// each of WebKit's periodic checks, to give back what its caches and script heap no longer use.
// The network process only serves the page's first load. Nothing is ever killed.
constexpr unsigned WEB_PROCESS_MEMORY_LIMIT_MB = 20;

struct MemoryPressureSettingsDeleter {
  void operator()(WebKitMemoryPressureSettings* settings) const {
    webkit_memory_pressure_settings_free(settings);
  }
};

GObjectPtr<WebKitWebContext> make_web_context() {
  std::unique_ptr<WebKitMemoryPressureSettings, MemoryPressureSettingsDeleter> pressure(
      webkit_memory_pressure_settings_new());
  webkit_memory_pressure_settings_set_memory_limit(pressure.get(), WEB_PROCESS_MEMORY_LIMIT_MB);
  webkit_website_data_manager_set_memory_pressure_settings(pressure.get());
  return GObjectPtr<WebKitWebContext>::adopt(WEBKIT_WEB_CONTEXT(g_object_new(
      WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure.get(), nullptr)));
}

// Start-up leaves freed heap behind (the page's assets are decompressed as they are served); once
// the page has loaded, the host gives it back.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) malloc_trim(0);
}

}  // namespace

Builder& Builder::commands(CommandTable table) {
  commands_ = std::move(table);
  return *this;
}

Builder& Builder::platform(std::unique_ptr<live::Platform> platform) {
  platform_ = std::move(platform);
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::on_window_event(WindowListener listener) {
  window_listener_ = std::move(listener);
  return *this;
}

std::variant<std::unique_ptr<Application>, std::string> Builder::build(Config config) {
  if (state_.find<live::TransformBridge>() == nullptr) return "no TransformBridge is managed";
  if (state_.find<live::LiveMode>() == nullptr) return "no LiveMode is managed";
  g_set_prgname(config.identity.identifier.c_str());
  g_set_application_name(config.identity.product_name.c_str());
  // The shortcut and the tray fallback speak X11; on a Wayland session GDK must still go
  // through XWayland.
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) return "failed to initialize GTK: cannot open the display";
  if (!platform_) return "no platform backend";
  auto core = std::make_shared<AppCore>(std::move(state_), std::move(platform_));
  return std::unique_ptr<Application>(new Application(std::move(config), std::move(core),
                                                      std::move(commands_), std::move(setup_),
                                                      std::move(window_listener_)));
}

Application::Application(Config config, std::shared_ptr<AppCore> core, CommandTable commands,
                         SetupHook setup, WindowListener window_listener)
    : config_(std::move(config)),
      core_(std::move(core)),
      handle_(core_),
      state_(&core_->state()),
      commands_(std::move(commands)),
      setup_(std::move(setup)),
      window_listener_(std::move(window_listener)) {
  // A plain GApplication: single instance and activation are all the shell needs of it. A
  // GtkApplication would also look for session managers and the inhibit portal with blocking bus
  // calls at registration, starting the portal service when it is not running yet.
  application_ = GObjectPtr<GApplication>::adopt(
      g_application_new(config_.identity.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  g_signal_connect(application_.get(), "startup", G_CALLBACK(on_startup), this);
  g_signal_connect(application_.get(), "activate", G_CALLBACK(on_activate), this);
  web_context_ = make_web_context();
  // The page is served from memory; caches would only hold a second copy.
  webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(web_context_.get());
  gtk_window_set_default_icon(default_icon_pixbuf().get());
  core_->attach(this);
}

Application::~Application() {
  core_->close();
  windows_.clear();
  g_signal_handlers_disconnect_by_data(application_.get(), this);
}

std::variant<int, std::string> Application::run(RunCallback callback) {
  run_callback_ = std::move(callback);
  // Registered here rather than inside g_application_run, which would print its failure itself.
  GError* error = nullptr;
  if (!g_application_register(application_.get(), nullptr, &error)) {
    GErrorPtr owned(error);
    return std::string("cannot register the application: ") + owned->message;
  }
  // A request to terminate ends the event loop like Quit does, so the program can let go of the
  // keyboard cleanly on its way out.
  std::vector<guint> signal_sources;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    signal_sources.push_back(g_unix_signal_add(signal, &Application::on_terminate, this));
  }
  // The setup hook may already have stopped the application while it was being registered.
  const int status = exit_status_ ? *exit_status_
                                  : g_application_run(application_.get(), 0, nullptr);
  for (const guint source : signal_sources) g_source_remove(source);
  if (run_callback_) run_callback_(*this, RunEvent::Exit);
  core_->close();
  return exit_status_.value_or(status);
}

gboolean Application::on_terminate(gpointer self) {
  static_cast<Application*>(self)->exit(0);
  return G_SOURCE_CONTINUE;
}

Window* Application::window(std::string_view label) {
  for (const auto& window : windows_) {
    if (window->label() == label && !window->is_closed()) return window.get();
  }
  return nullptr;
}

void Application::exit(int status) {
  exit_status_ = status;
  g_application_quit(application_.get());
}

GDBusConnection* Application::dbus_connection() const {
  return g_application_get_dbus_connection(application_.get());
}

// Only the first instance of the session gets here: the windows, then the setup hook. The page's
// calls wait in the main loop until this returns.
void Application::on_startup(GApplication* gapp, gpointer self) {
  auto* application = static_cast<Application*>(self);
  g_application_hold(gapp);  // the application lives on with its window hidden or closed
  for (const WindowConfig& window : application->config_.windows) {
    application->windows_.push_back(
        std::make_unique<Window>(*application, window, application->web_context_.get()));
    g_signal_connect(application->windows_.back()->webview(), "load-changed",
                     G_CALLBACK(on_load_changed), nullptr);
  }
  if (application->setup_) {
    if (auto error = application->setup_(*application)) {
      std::cerr << "Failed to setup app: " << *error << std::endl;
      application->exit(1);
      return;
    }
  }
  if (application->run_callback_) application->run_callback_(*application, RunEvent::Ready);
}

// The first activation is the instance's own start; every later one comes from a second launch.
void Application::on_activate(GApplication*, gpointer self) {
  auto* application = static_cast<Application*>(self);
  if (application->activations_++ == 0 || application->exit_status_) return;
  if (application->run_callback_) application->run_callback_(*application, RunEvent::Reopen);
}

CommandOutcome Application::page_call(Window& window, std::string_view command,
                                      const nlohmann::json& args) {
  if (command.find('.') != std::string_view::npos) return shell_operation(window, command);
  if (auto outcome = commands_.call(command, handle_, args)) return std::move(*outcome);
  return unknown_command(command);
}

CommandOutcome Application::shell_operation(Window& window, std::string_view operation) {
  bool allowed = false;
  for (const Permission& permission : config_.permissions) {
    allowed = allowed || (permission.operation == operation && permission.window_label == window.label());
  }
  if (!allowed) {
    return CommandError{std::string(operation) + " not allowed on window \"" + window.label() + "\""};
  }
  const auto optional_bool = [](std::optional<bool> value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
  };
  if (operation == "window.hide") {
    window.hide();
    return nlohmann::json();
  }
  if (operation == "window.is_visible") return optional_bool(window.is_visible());
  if (operation == "window.is_focused") return optional_bool(window.is_focused());
  if (operation == "app.name") return nlohmann::json(config_.identity.product_name);
  if (operation == "app.version") return nlohmann::json(config_.identity.version);
  if (operation == "app.identifier") return nlohmann::json(config_.identity.identifier);
  return CommandError{std::string(operation) + " is not available"};
}

void Application::deliver_event(std::string_view event, std::string_view payload_json) {
  for (const auto& window : windows_) window->deliver(event, payload_json);
}

void Application::window_event(Window& window, WindowEvent event) {
  if (window_listener_) window_listener_(window, event);
}

}  // namespace imlovar::shell
