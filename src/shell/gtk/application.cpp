#include "shell/gtk/application.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include <csignal>
#include <iostream>
#include <utility>

#include "shell/default_icon.hpp"
#include "shell/gtk/hotkey/shortcut_factory.hpp"
#include "shell/gtk/scheme.hpp"
#include "shell/gtk/tray/menu.hpp"
#include "shell/gtk/tray/tray.hpp"
#include "util/user_texts.hpp"

namespace imlovar::shell {

void prepare_process() {
  // The host's threads (the main loop, the bus, the word tasks, the keyboard tap) allocate little;
  // two of glibc's heaps serve them all without each thread keeping an arena of its own.
  mallopt(M_ARENA_MAX, 2);
}

// A Linux desktop states its language in the environment alone, and the catalogs are installed
// beside the program.
i18n::DesktopLocale desktop_locale() { return {}; }

util::Result<std::unique_ptr<Application>> make_application(ApplicationParts parts) {
  g_set_prgname(parts.config.identity.identifier.c_str());
  g_set_application_name(parts.config.identity.product_name.c_str());
  // GDK picks the session's own display: a native Wayland window where the compositor offers
  // one, X11 otherwise. The shortcut follows the display (see make_global_shortcuts).
  if (!gtk_init_check(nullptr, nullptr)) {
    return util::Error{"failed to initialize GTK: cannot open the display"};
  }
  return std::make_unique<gtk::Application>(std::move(parts));
}

namespace gtk {
namespace {

// The page's web process settles at about 30 MB of its own; above this limit it is asked, at
// each of WebKit's periodic checks, to give back what its caches and script heap no longer use.
// The network process only serves the page's first load. Nothing is ever killed.
constexpr unsigned WEB_PROCESS_MEMORY_LIMIT_MB = 20;

using MemoryPressureSettingsPtr =
    util::UniqueCPtr<WebKitMemoryPressureSettings, webkit_memory_pressure_settings_free>;

util::GObjectPtr<WebKitWebContext> make_web_context() {
  MemoryPressureSettingsPtr pressure(webkit_memory_pressure_settings_new());
  webkit_memory_pressure_settings_set_memory_limit(pressure.get(), WEB_PROCESS_MEMORY_LIMIT_MB);
  webkit_website_data_manager_set_memory_pressure_settings(pressure.get());
  return util::GObjectPtr<WebKitWebContext>::adopt(WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure.get(), nullptr)));
}

// The default icon's pixels as an image (sharing the bytes).
util::GObjectPtr<GdkPixbuf> default_icon_pixbuf() {
  return util::GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(
      default_icon_rgba().data(), GDK_COLORSPACE_RGB, TRUE, 8, DEFAULT_ICON_SIZE, DEFAULT_ICON_SIZE,
      DEFAULT_ICON_SIZE * 4, nullptr, nullptr));
}

// Start-up leaves freed heap behind (the page's assets are decompressed as they are served); once
// the page has loaded, the host gives it back.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_FINISHED) malloc_trim(0);
}

// Work from any thread goes through the main loop's queue; g_idle_add_full is safe to call from
// every thread and frees the task even when the loop never runs it.
void post_to_main_loop(std::function<void()> task) {
  using Task = std::function<void()>;
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace

Application::Application(ApplicationParts parts)
    : config_(std::move(parts.config)),
      running_(std::make_shared<RunningApp>(std::move(parts.state), std::move(parts.platform),
                                            post_to_main_loop)),
      handle_(running_),
      page_calls_(config_, std::move(parts.commands), handle_),
      setup_(std::move(parts.setup)),
      window_listener_(std::move(parts.window_listener)) {
  // A plain GApplication: single instance and activation are all the shell needs of it. A
  // GtkApplication would also look for session managers and the inhibit portal with blocking bus
  // calls at registration, starting the portal service when it is not running yet.
  application_ = util::GObjectPtr<GApplication>::adopt(
      g_application_new(config_.identity.identifier.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  g_signal_connect(application_.get(), "startup", G_CALLBACK(on_startup), this);
  g_signal_connect(application_.get(), "activate", G_CALLBACK(on_activate), this);
  web_context_ = make_web_context();
  // The page is served from memory; caches would only hold a second copy.
  webkit_web_context_set_cache_model(web_context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_app_scheme(web_context_.get());
  gtk_window_set_default_icon(default_icon_pixbuf().get());
  running_->attach([this](std::string_view event, std::string_view payload_json) {
    deliver_event(event, payload_json);
  });
}

Application::~Application() {
  running_->close();
  windows_.clear();
  g_signal_handlers_disconnect_by_data(application_.get(), this);
}

util::Result<int> Application::run(RunCallback callback) {
  run_callback_ = std::move(callback);
  // Registered here rather than inside g_application_run, which would print its failure itself.
  GError* error = nullptr;
  if (!g_application_register(application_.get(), nullptr, &error)) {
    const util::GErrorPtr owned(error);
    return util::Error{std::string("cannot register the application: ") + owned->message};
  }
  // A request to terminate ends the event loop like Quit does, so the program can let go of the
  // keyboard cleanly on its way out.
  std::vector<guint> signal_sources;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    signal_sources.push_back(g_unix_signal_add(signal, &Application::on_terminate, this));
  }
  // The setup hook may already have stopped the application while it was being registered.
  const int status =
      exit_status_ ? *exit_status_ : g_application_run(application_.get(), 0, nullptr);
  for (const guint source : signal_sources) g_source_remove(source);
  if (run_callback_) run_callback_(*this, RunEvent::Exit);
  running_->close();
  return exit_status_.value_or(status);
}

gboolean Application::on_terminate(gpointer self) {
  static_cast<Application*>(self)->exit(0);
  return G_SOURCE_CONTINUE;
}

shell::Window* Application::window(std::string_view label) {
  for (const auto& window : windows_) {
    if (window->label() == label && !window->is_closed()) return window.get();
  }
  return nullptr;
}

void Application::exit(int status) {
  exit_status_ = status;
  g_application_quit(application_.get());
}

util::Result<std::unique_ptr<shell::tray::Menu>> Application::make_tray_menu(
    std::vector<shell::tray::MenuItem> items, shell::tray::Menu::ClickHandler on_click) {
  auto menu = tray::Menu::create(std::move(items), std::move(on_click));
  if (!menu) return util::Error{menu.error()};
  return std::move(*menu);
}

util::Result<std::unique_ptr<shell::tray::Tray>> Application::make_tray(
    const shell::tray::Icon& icon, std::shared_ptr<shell::tray::Menu> menu,
    std::function<void()> on_activate) {
  auto gtk_menu = std::dynamic_pointer_cast<tray::Menu>(std::move(menu));
  if (!gtk_menu) return util::Error{"the tray has no menu made by this shell"};
  // Said once: the host may come and go, the advice stays the same.
  auto made = tray::Tray::create(icon, std::move(gtk_menu), std::move(on_activate),
                                 g_application_get_dbus_connection(application_.get()),
                                 [said = false]() mutable {
                                   if (std::exchange(said, true)) return;
                                   std::cerr << util::texts::NO_TRAY_HOST << std::endl;
                                 });
  if (!made) return util::Error{made.error()};
  return std::move(*made);
}

util::Result<std::unique_ptr<shell::hotkey::GlobalShortcuts>> Application::make_global_shortcuts(
    shell::hotkey::GlobalShortcuts::Handler handler) {
  return hotkey::make_global_shortcuts(
      g_application_get_dbus_connection(application_.get()), std::move(handler),
      [](const std::string& reason) {
        std::cerr << util::texts::NO_GLOBAL_SHORTCUT << reason
                  << util::texts::CUSTOM_SHORTCUT_ADVICE << std::endl;
      });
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
    if (auto status = application->setup_(*application); !status) {
      std::cerr << "Failed to setup app: " << status.error() << std::endl;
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

void Application::deliver_event(std::string_view event, std::string_view payload_json) {
  for (const auto& window : windows_) window->deliver(event, payload_json);
}

void Application::window_event(Window& window, WindowEvent event) {
  if (window_listener_) window_listener_(window, event);
}

}  // namespace gtk
}  // namespace imlovar::shell
