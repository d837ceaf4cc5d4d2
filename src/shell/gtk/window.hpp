// A top-level GTK window showing the embedded page in a WebKitGTK webview, and the page's side of
// the bridge: the injected script, the script message handlers, the delivery of host events.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

#include "shell/application.hpp"
#include "shell/config.hpp"
#include "util/gobject.hpp"

namespace imlovar::shell::gtk {

class Application;

class Window final : public shell::Window {
 public:
  Window(Application& application, const WindowConfig& config, WebKitWebContext* context);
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
  CommandResult handle_call(JSCValue* message);

  Application& application_;
  std::string label_;
  std::string page_origin_;
  bool closed_ = false;
  guint focus_check_ = 0;
  util::GObjectPtr<GtkWindow> window_;
  util::GObjectPtr<WebKitWebView> webview_;
  util::GObjectPtr<WebKitUserContentManager> content_;
};

}  // namespace imlovar::shell::gtk
