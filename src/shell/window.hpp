// A top-level window showing the embedded page in a webview.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

#include "shell/commands.hpp"
#include "shell/config.hpp"
#include "shell/gobject.hpp"

namespace imlovar::shell {

class Application;

enum class WindowEvent {
  Focused,
  FocusLost,
  CloseRequested,  // the window closes afterwards unless a handler keeps it
  Destroyed,
};

class Window {
 public:
  Window(Application& application, const WindowConfig& config, WebKitWebContext* context);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& label() const { return label_; }

  // Nothing when the window is gone.
  std::optional<bool> is_visible() const;
  std::optional<bool> is_focused() const;
  // Each false when the window is gone. Focusing needs a visible window.
  bool show();
  bool hide();
  bool focus();
  // A close request, as from the window manager's close button.
  void request_close();
  bool is_closed() const { return closed_; }

  // Hands a host event to the page's listeners; nothing happens when the window is gone.
  void deliver(std::string_view event, std::string_view payload_json);

  // For tests and benchmarks that drive the page directly.
  WebKitWebView* webview() const { return webview_.get(); }
  GtkWindow* gtk_window() const { return window_.get(); }

 private:
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean check_focus_lost(gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType,
                                   gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message,
                             WebKitScriptMessageReply* reply, gpointer self);
  static void on_one_way_message(WebKitUserContentManager*, WebKitJavascriptResult* message,
                                 gpointer self);

  bool from_page_origin() const;
  CommandOutcome handle_call(JSCValue* message);

  Application& application_;
  std::string label_;
  std::string page_origin_;
  bool closed_ = false;
  guint focus_check_ = 0;
  GObjectPtr<GtkWindow> window_;
  GObjectPtr<WebKitWebView> webview_;
  GObjectPtr<WebKitUserContentManager> content_;
};

}  // namespace imlovar::shell
