#include "shell/macos/window.hpp"

#include "shell/macos/application.hpp"
#include "shell/macos/native/app.hpp"
#include "shell/page_bridge.hpp"
#include "shell/stage_trace.hpp"
#include "util/utf.hpp"

namespace imlovar::shell::macos {

native::PanelSpec panel_spec(const Config& config, const WindowConfig& window,
                             std::optional<Rect> visible_frame) {
  const auto width = static_cast<double>(window.width);
  const auto height = static_cast<double>(window.height);
  Rect frame{0, 0, width, height};
  if (window.centered && visible_frame) frame = centred_frame(*visible_frame, width, height);
  return {
      .title = window.title,
      .frame = frame,
      .resizable = window.resizable,
      .floating = window.always_on_top,
      .bridge_script = bridge_script(window.label),
      .message_handler = std::string(MESSAGE_HANDLER),
      .one_way_handler = std::string(ONE_WAY_HANDLER),
      .scheme = std::string(APP_SCHEME),
      .page_url = config.page_base + window.page,
  };
}

Window::Window(Application& application, const WindowConfig& config)
    : application_(application),
      label_(config.label),
      page_origin_(application.config().page_origin) {
  panel_ = std::make_unique<native::Panel>(
      panel_spec(application.config(), config, native::main_screen_visible_frame()),
      static_cast<native::PanelEvents&>(*this));
  if (config.visible) show();
}

Window::~Window() = default;  // the native panel goes without reporting anything

std::optional<bool> Window::is_visible() const {
  if (closed_) return std::nullopt;
  return panel_->is_visible();
}

std::optional<bool> Window::is_focused() const {
  if (closed_) return std::nullopt;
  return panel_->is_key();
}

bool Window::show() {
  if (closed_) return false;
  panel_->show();
  return true;
}

bool Window::hide() {
  if (closed_) return false;
  panel_->hide();
  return true;
}

// A window can only become the key window while its application is active.
bool Window::focus() {
  if (closed_ || !panel_->is_visible()) return false;
  native::activate_app();
  panel_->make_key();
  return true;
}

// A borderless panel has no close button; this is the close request it would send. Nothing
// intercepts it: the panel closes.
void Window::request_close() {
  if (closed_) return;
  application_.window_event(*this, WindowEvent::CloseRequested);
  if (!closed_) panel_->close();
}

void Window::deliver(std::string_view event, std::string_view payload_json) {
  // Words are for the application's own page only.
  if (closed_ || origin_of(panel_->url()) != page_origin_) return;
  trace_stage('e');
  // One function body, compiled once by the page, with the event as its arguments: a payload is
  // data and never runs as code.
  panel_->dispatch(DISPATCH_FUNCTION_BODY, util::utf::valid_utf8(event),
                   util::utf::valid_utf8(payload_json));
}

void Window::key_changed(bool is_key) {
  if (closed_) return;
  application_.window_event(*this, is_key ? WindowEvent::Focused : WindowEvent::FocusLost);
}

void Window::closing() {
  if (closed_) return;
  closed_ = true;
  application_.window_event(*this, WindowEvent::Destroyed);
}

SchemeResponse Window::serve(std::string_view url) { return respond(url); }

bool Window::allow_navigation(std::string_view url, bool new_window) {
  return navigation_allowed(url, page_origin_, new_window);
}

// The sender is the frame that posted the message: only the top frame of the application's own
// origin is served (the bridge is injected there alone).
std::string Window::message(const native::MessageSender& sender,
                            std::optional<std::string_view> body, bool one_way) {
  const std::string origin = sender.main_frame ? origin_text(sender.origin) : std::string();
  const CommandResult result = application_.page_calls().handle(*this, origin, body);
  return one_way ? std::string() : encode_reply(result);
}

}  // namespace imlovar::shell::macos
