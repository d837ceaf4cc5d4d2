#include "harness.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/panel.hpp"

// After GoogleTest: Xlib's macros (None, Bool) clash with its names.
#include <gdk/gdkx.h>

namespace imlovar::test {

int run_scenario(const std::function<void(shell::Application&)>& scenario, shell::SetupHook setup,
                 std::function<std::unique_ptr<live::Platform>()> make_platform) {
  app::Startup startup = app::default_startup();
  if (setup) startup.setup = std::move(setup);
  if (make_platform) startup.make_platform = std::move(make_platform);
  auto own_callback = startup.on_run_event;
  startup.on_run_event = [&, own_callback](shell::Application& application, shell::RunEvent event) {
    own_callback(application, event);
    if (event != shell::RunEvent::Ready) return;
    // Run from the loop, not from inside start-up, so the scenario sees a running application.
    struct Job {
      const std::function<void(shell::Application&)>* scenario;
      shell::Application* application;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) {
          auto* job = static_cast<Job*>(data);
          (*job->scenario)(*job->application);
          job->application->exit(0);
          return G_SOURCE_REMOVE;
        },
        new Job{&scenario, &application}, [](gpointer data) { delete static_cast<Job*>(data); });
  };
  return app::start(startup);
}

shell::gtk::Window& gtk_window(shell::Application& application, std::string_view label) {
  shell::Window* window = application.window(label);
  EXPECT_NE(window, nullptr) << label;
  return dynamic_cast<shell::gtk::Window&>(*window);
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // A short tick wakes the loop for conditions that other threads change.
  guint tick = g_timeout_add(
      5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool result = done();
  while (!result && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    result = done();
  }
  g_source_remove(tick);
  return result;
}

nlohmann::json run_in_page(WebKitWebView* webview, std::string_view body) {
  struct Result {
    bool finished = false;
    nlohmann::json value;
  } result;
  const std::string wrapped =
      "try { const value = await (async () => { " + std::string(body) +
      " })(); return JSON.stringify({ ok: value === undefined ? null : value }); }"
      " catch (error) { return JSON.stringify({ error: String(error && error.message) }); }";
  webkit_web_view_call_async_javascript_function(
      webview, wrapped.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        auto* result = static_cast<Result*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), async, &error);
        if (value == nullptr) {
          result->value = {{"error", std::string("evaluation failed: ") + error->message}};
          g_error_free(error);
        } else {
          gchar* text = jsc_value_to_string(value);
          result->value = nlohmann::json::parse(text, nullptr, false);
          g_free(text);
          g_object_unref(value);
        }
        result->finished = true;
      },
      &result);
  if (!wait_until([&] { return result.finished; })) return {{"error", "evaluation timed out"}};
  return result.value;
}

bool wait_for_page(WebKitWebView* webview) {
  return wait_until([&] {
    auto answer = run_in_page(
        webview,
        "return document.readyState === 'complete' && typeof window.__IMLOVAR__ === 'object';");
    return answer.value("ok", nlohmann::json(false)) == true;
  });
}

nlohmann::json invoke_in_page(WebKitWebView* webview, std::string_view command,
                              std::string_view args_js) {
  return run_in_page(webview, "return await window.__IMLOVAR__.invoke(" +
                                  nlohmann::json(command).dump() + ", " + std::string(args_js) +
                                  ");");
}

void give_focus(GtkWidget* window) {
  GdkWindow* native = gtk_widget_get_window(window);
  XSetInputFocus(GDK_DISPLAY_XDISPLAY(gdk_window_get_display(native)),
                 gdk_x11_window_get_xid(native), RevertToParent, CurrentTime);
}

std::string settings_file() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return (std::filesystem::path(config != nullptr ? config : "") / "uz.imlovar.desktop" /
          "live-transform.json")
      .string();
}

}  // namespace imlovar::test
