// The panel window of the macOS shell: a native panel (NSPanel + WKWebView) and the page's side of
// the bridge: which messages are served, which navigations are allowed, how host events reach
// the page. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/application.hpp"
#include "shell/config.hpp"
#include "shell/macos/native/panel.hpp"

namespace imlovar::shell::macos {

class Application;

class Window final : public shell::Window, private native::PanelEvents {
 public:
  Window(Application& application, const WindowConfig& config);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& label() const override { return label_; }
  std::optional<bool> is_visible() const override;
  std::optional<bool> is_focused() const override;
  bool show() override;
  bool hide() override;
  bool focus() override;
  void request_close() override;
  bool is_closed() const override { return closed_; }

  // Hands a host event to the page's listeners; nothing happens when the window is gone or shows
  // another page.
  void deliver(std::string_view event, std::string_view payload_json);

 private:
  void key_changed(bool is_key) override;
  void closing() override;
  SchemeResponse serve(std::string_view url) override;
  bool allow_navigation(std::string_view url, bool new_window) override;
  std::string message(const native::MessageSender& sender, std::optional<std::string_view> body,
                      bool one_way) override;

  Application& application_;
  std::string label_;
  std::string page_origin_;
  bool closed_ = false;
  std::unique_ptr<native::Panel> panel_;
};

// The panel's settings from the window's configuration: its frame centred in the screen's visible
// frame (or at the origin without a screen), the bridge and the page address.
native::PanelSpec panel_spec(const Config& config, const WindowConfig& window,
                             std::optional<Rect> visible_frame);

}  // namespace imlovar::shell::macos
