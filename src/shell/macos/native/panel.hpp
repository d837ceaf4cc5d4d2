// The C++ face of the panel: a borderless floating NSPanel whose content is a WKWebView that loads
// the page through a URL scheme handler, with the bridge script injected at document start and
// the page's messages handed over with their sender (panel.mm on a Mac; the simulator on Linux).
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/macos/geometry.hpp"
#include "shell/macos/origin.hpp"
#include "shell/macos/scheme.hpp"

namespace imlovar::shell::macos::native {

struct PanelSpec {
  std::string title;
  Rect frame;
  bool resizable = false;
  bool floating = true;         // above ordinary windows (NSFloatingWindowLevel)
  std::string bridge_script;    // injected into the top frame at document start
  std::string message_handler;  // the handler whose calls are answered
  std::string one_way_handler;  // the handler whose calls get no answer
  std::string scheme;           // served by PanelEvents::serve
  std::string page_url;         // loaded at once
};

// Who sent a script message (WKScriptMessage.frameInfo).
struct MessageSender {
  SecurityOrigin origin;
  bool main_frame = false;
};

// What the panel reports, on the main thread.
class PanelEvents {
 public:
  virtual ~PanelEvents() = default;
  virtual void key_changed(bool is_key) = 0;  // windowDidBecomeKey: / windowDidResignKey:
  virtual void closing() = 0;                 // windowWillClose:
  virtual SchemeResponse serve(std::string_view url) = 0;
  virtual bool allow_navigation(std::string_view url, bool new_window) = 0;
  // A call posted to one of the two handlers; `body` is the message when it is a string. The
  // answer goes back to the page for the message handler and is dropped for the one-way one.
  virtual std::string message(const MessageSender& sender, std::optional<std::string_view> body,
                              bool one_way) = 0;
};

class Panel {
 public:
  // Created hidden. `events` must outlive the panel.
  Panel(const PanelSpec& spec, PanelEvents& events);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  bool is_visible() const;
  bool is_key() const;
  void show();  // in front, without taking the keyboard focus
  void hide();
  void make_key();  // the key window, in front
  void close();     // for good: the panel reports `closing` and shows nothing any more
  // The web view's current address; empty before anything loaded.
  std::string url() const;
  // Calls the page's dispatch function with `event` and `payload` (valid UTF-8) as its two
  // string arguments.
  void dispatch(std::string_view function_body, std::string_view event, std::string_view payload);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace imlovar::shell::macos::native
