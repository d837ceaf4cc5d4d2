// Figures, asserting nothing about memory: the private memory of the page's web process once the
// word guard's lists have arrived (compiled at a first start, read back from the kept copy at a
// second), or, run without the dictionaries (without-dictionaries.sh), once the page knows they
// are missing. Each reading is taken once the process has settled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "harness.hpp"
#include "support/process_usage.hpp"

namespace imlovar::test {
namespace {

std::optional<e2e::ProcessUsage> web_process() {
  // The running application's: one that has ended may still be listed, without memory.
  std::optional<e2e::ProcessUsage> found;
  for (const auto& process : e2e::process_tree_usage(getpid())) {
    if (process.name.starts_with("WebKitWebProces") && process.uss_kb > 0) found = process;
  }
  return found;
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
  std::printf(
      "[ figures  ] dictionaries %s%s: web process private %lld kB, pss %lld kB, %ld threads\n",
              attribute(webview, "dictionaries").c_str(),
              attribute(webview, "wordLists").empty()
                  ? ""
                  : (" (" + attribute(webview, "wordLists") + ")").c_str(),
              usage->uss_kb, usage->pss_kb, usage->threads);
}

// Answers where the word lists came from ("" when the dictionaries are missing).
std::string start_and_report() {
  std::string lists;
  run_scenario([&](shell::Application& application) {
    WebKitWebView* webview = gtk_window(application).webview();
    ASSERT_TRUE(wait_for_page(webview));
    ASSERT_TRUE(wait_until([&] { return attribute(webview, "dictionaries") != "loading"; }, 120s));
    report(webview);
    lists = attribute(webview, "wordLists");
  });
  return lists;
}

TEST(WordGuardMemory, WebProcessPrivateMemory) {
  if (start_and_report() == "compiled") {
    EXPECT_EQ(start_and_report(), "kept");
  }
}

}  // namespace
}  // namespace imlovar::test
