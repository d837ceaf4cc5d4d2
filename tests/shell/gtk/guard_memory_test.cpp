// Figures, asserting nothing about memory: the private memory of the page's web process once the
// word guard's lists have arrived (compiled, then read back from the kept copy after a reload),
// or, run without the dictionaries (without-dictionaries.sh), once the page knows they are
// missing. Each reading is taken once the process has settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "harness.hpp"
#include "support/process_usage.hpp"

namespace imlovar::test {
namespace {

std::optional<e2e::ProcessUsage> web_process() {
  for (const auto& process : e2e::process_tree_usage(getpid())) {
    if (process.name.starts_with("WebKitWebProces")) return process;
  }
  return std::nullopt;
}

// The web process's usage once its private memory has stayed within 256 kB for 45 seconds, longer
// than WebKit's periodic memory check (when it gives back what the page no longer uses), or
// after four minutes.
std::optional<e2e::ProcessUsage> settled_web_process() {
  std::optional<e2e::ProcessUsage> last = web_process();
  auto since = std::chrono::steady_clock::now();
  const auto deadline = since + 240s;
  while (last && std::chrono::steady_clock::now() < deadline &&
         std::chrono::steady_clock::now() - since < 45s) {
    wait_until([] { return false; }, 1s);
    const auto now = web_process();
    if (!now) return std::nullopt;
    if (std::llabs(now->uss_kb - last->uss_kb) > 256) since = std::chrono::steady_clock::now();
    last = now;
  }
  return last;
}

std::string attribute(WebKitWebView* webview, std::string_view name) {
  const auto answer = run_in_page(
      webview, "return document.querySelector('.guard')?.dataset." + std::string(name) + " ?? '';");
  return answer.value("ok", std::string());
}

void report(WebKitWebView* webview) {
  const auto usage = settled_web_process();
  ASSERT_TRUE(usage.has_value()) << "no web process";
  std::printf("[ figures  ] dictionaries %s%s: web process private %lld kB, pss %lld kB\n",
              attribute(webview, "dictionaries").c_str(),
              attribute(webview, "wordLists").empty()
                  ? ""
                  : (" (" + attribute(webview, "wordLists") + ")").c_str(),
              usage->uss_kb, usage->pss_kb);
}

TEST(WordGuardMemory, WebProcessPrivateMemory) {
  run_scenario([](shell::Application& application) {
    WebKitWebView* webview = gtk_window(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    const auto arrived = [&] { return attribute(webview, "dictionaries") != "loading"; };
    ASSERT_TRUE(wait_until(arrived, 120s));
    report(webview);
    if (attribute(webview, "wordLists") != "compiled") return;
    webkit_web_view_reload(webview);
    ASSERT_TRUE(wait_for_page(webview));
    ASSERT_TRUE(wait_until(
        [&] { return arrived() && attribute(webview, "wordLists") == "kept"; }, 120s));
    report(webview);
  });
}

}  // namespace
}  // namespace imlovar::test
