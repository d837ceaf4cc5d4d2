#include "shell/gtk/window.hpp"

#include "shell/gtk/application.hpp"
#include "shell/page_bridge.hpp"
#include "shell/stage_trace.hpp"

namespace imlovar::shell::gtk {
namespace {

// A GVariant string holds valid UTF-8 only; anything else is mended with U+FFFD.
GVariant* utf8_string(std::string_view text) {
  const util::GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return g_variant_new_string(valid.get());
}

bool is_blank(std::string_view uri) { return uri == "about:blank" || uri == "about:srcdoc"; }

util::GObjectPtr<WebKitSettings> page_settings() {
  auto settings = util::GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), TRUE);
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  // A small static panel: software rendering is enough.
  webkit_settings_set_hardware_acceleration_policy(settings.get(),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

}  // namespace

Window::Window(Application& application, const WindowConfig& config, WebKitWebContext* context)
    : application_(application),
      label_(config.label),
      page_origin_(application.config().page_origin) {
  content_ = util::GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  // The bridge goes into the top frame of the application's own pages only. (Script URL
  // patterns name no port; the origin check on every call covers it.)
  util::GUriPtr base(
      g_uri_parse(application.config().page_base.c_str(), G_URI_FLAGS_NONE, nullptr));
  const std::string allowed =
      base ? std::string(g_uri_get_scheme(base.get())) + "://" + g_uri_get_host(base.get()) + "/*"
           : "";
  const char* allow_list[] = {allowed.c_str(), nullptr};
  const util::UniqueCPtr<WebKitUserScript, webkit_user_script_unref> script(
      webkit_user_script_new(bridge_script(label_).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr));
  webkit_user_content_manager_add_script(content_.get(), script.get());
  const std::string signal = "script-message-with-reply-received::" + std::string(MESSAGE_HANDLER);
  g_signal_connect(content_.get(), signal.c_str(), G_CALLBACK(on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_.get(), std::string(MESSAGE_HANDLER).c_str(), nullptr);
  const std::string one_way = "script-message-received::" + std::string(ONE_WAY_HANDLER);
  g_signal_connect(content_.get(), one_way.c_str(), G_CALLBACK(on_one_way_message), this);
  webkit_user_content_manager_register_script_message_handler(content_.get(),
                                                              std::string(ONE_WAY_HANDLER).c_str());

  auto settings = page_settings();
  // Owned here and by the window it is packed into.
  webview_ = util::GObjectPtr<WebKitWebView>::ref_sink(WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                   content_.get(), "settings", settings.get(), nullptr)));
  g_signal_connect(webview_.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);

  // A toplevel belongs to GTK until it is destroyed; the owner's reference keeps it valid here.
  window_ = util::GObjectPtr<GtkWindow>::ref(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
  GtkWindow* window = window_.get();
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  if (config.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(window, config.decorations);
  // The page's layout would otherwise grow the window to its content; fixed size hints keep the
  // inner size, and equal minimum and maximum are what "not resizable" means to window managers.
  if (!config.resizable) {
    GdkGeometry size{};
    size.min_width = size.max_width = config.width;
    size.min_height = size.max_height = config.height;
    gtk_window_set_geometry_hints(window, nullptr, &size,
                                  GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  }
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_skip_pager_hint(window, config.skip_taskbar);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webview_.get()));
  gtk_widget_show(GTK_WIDGET(webview_.get()));
  g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);

  webkit_web_view_load_uri(webview_.get(), (application.config().page_base + config.page).c_str());
  if (config.visible) show();
}

Window::~Window() {
  if (focus_check_ != 0) g_source_remove(focus_check_);
  g_signal_handlers_disconnect_by_data(content_.get(), this);
  g_signal_handlers_disconnect_by_data(webview_.get(), this);
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  if (!closed_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

std::optional<bool> Window::is_visible() const {
  if (closed_) return std::nullopt;
  return gtk_widget_get_visible(GTK_WIDGET(window_.get())) != FALSE;
}

std::optional<bool> Window::is_focused() const {
  if (closed_) return std::nullopt;
  return gtk_window_is_active(window_.get()) != FALSE;
}

bool Window::show() {
  if (closed_) return false;
  gtk_widget_show(GTK_WIDGET(window_.get()));
  return true;
}

bool Window::hide() {
  if (closed_) return false;
  gtk_widget_hide(GTK_WIDGET(window_.get()));
  return true;
}

bool Window::focus() {
  if (closed_ || !gtk_widget_get_visible(GTK_WIDGET(window_.get()))) return false;
  gtk_window_present(window_.get());
  return true;
}

void Window::request_close() {
  if (!closed_) gtk_window_close(window_.get());
}

void Window::deliver(std::string_view event, std::string_view payload_json) {
  // Words are for the application's own page only.
  if (closed_ || !from_page_origin()) return;
  trace_stage('e');
  // A script of its own per event would be compiled, and kept, once per word; one function body
  // with the event as arguments is compiled once.
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert_value(&arguments, "event", utf8_string(event));
  g_variant_dict_insert_value(&arguments, "payload", utf8_string(payload_json));
  webkit_web_view_call_async_javascript_function(webview_.get(), DISPATCH_FUNCTION_BODY.data(),
                                                 static_cast<gssize>(DISPATCH_FUNCTION_BODY.size()),
                                                 g_variant_dict_end(&arguments), nullptr, nullptr,
                                                 nullptr, nullptr, nullptr);
}

bool Window::from_page_origin() const {
  const char* uri = webkit_web_view_get_uri(webview_.get());
  return uri != nullptr && origin_of(uri) == page_origin_;
}

gboolean Window::on_focus_in(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<Window*>(self);
  window->application_.window_event(*window, WindowEvent::Focused);
  return FALSE;
}

// A focus-out can be followed at once by a focus-in: without a window manager, a window that
// the pointer is over first holds the focus through the pointer and then gets it for real. The
// window has lost the keyboard focus only if it is still without it once those events are in.
gboolean Window::on_focus_out(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<Window*>(self);
  if (window->focus_check_ == 0) {
    window->focus_check_ = g_idle_add(&Window::check_focus_lost, window);
  }
  return FALSE;
}

gboolean Window::check_focus_lost(gpointer self) {
  auto* window = static_cast<Window*>(self);
  window->focus_check_ = 0;
  if (!window->closed_ && !gtk_window_is_active(window->window_.get())) {
    window->application_.window_event(*window, WindowEvent::FocusLost);
  }
  return G_SOURCE_REMOVE;
}

gboolean Window::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<Window*>(self);
  window->application_.window_event(*window, WindowEvent::CloseRequested);
  return FALSE;  // nothing intercepts a close request: the window is destroyed
}

void Window::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<Window*>(self);
  window->closed_ = true;
  window->application_.window_event(*window, WindowEvent::Destroyed);
}

// Every frame stays on the application's own origin; other pages never load, and no page opens
// new windows.
gboolean Window::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer self) {
  auto* window = static_cast<Window*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view target = uri != nullptr ? uri : "";
  if (is_blank(target) || origin_of(target) == window->page_origin_) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

CommandResult Window::handle_call(JSCValue* message) {
  const char* uri = webkit_web_view_get_uri(webview_.get());
  util::GCharPtr text;
  if (jsc_value_is_string(message)) text.reset(jsc_value_to_string(message));
  return application_.page_calls().handle(
      *this, uri != nullptr ? uri : "",
      text ? std::optional<std::string_view>(text.get()) : std::nullopt);
}

gboolean Window::on_message(WebKitUserContentManager*, JSCValue* message,
                            WebKitScriptMessageReply* reply, gpointer self) {
  const std::string answer = encode_reply(static_cast<Window*>(self)->handle_call(message));
  const auto value = util::GObjectPtr<JSCValue>::adopt(
      jsc_value_new_string(jsc_value_get_context(message), answer.c_str()));
  webkit_script_message_reply_return_value(reply, value.get());
  return TRUE;
}

void Window::on_one_way_message(WebKitUserContentManager*, WebKitJavascriptResult* message,
                                gpointer self) {
  (void)static_cast<Window*>(self)->handle_call(webkit_javascript_result_get_js_value(message));
}

}  // namespace imlovar::shell::gtk
