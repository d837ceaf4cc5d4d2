// The test editor as the end-to-end runs drive it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "support/process.hpp"

namespace imlovar::e2e {

class Editor {
 public:
  // Starts the editor with WM_CLASS class `wm_class` and waits until its window is shown.
  explicit Editor(const std::string& wm_class = "ImlovarEditor",
                  const std::vector<std::string>& extra_env = {});

  bool ready() const { return !window_id_.empty(); }
  const std::string& window_id() const { return window_id_; }

  // Gives the editor's window the keyboard focus (no window manager runs under the tests).
  bool activate();
  bool focus_text() { return ask("focus text") == "ok"; }
  bool focus_password() { return ask("focus password") == "ok"; }
  bool focus_terminal() { return ask("focus terminal") == "ok"; }
  bool clear() { return ask("clear") == "ok"; }
  std::string text() { return contents("text"); }
  std::string password() { return contents("password"); }
  std::string terminal() { return contents("terminal"); }
  // The editor's "times" answer since the last ask (see test_editor.cpp).
  std::string times() { return ask("times"); }

  // Polls the text view until it reads `expected`, or the time runs out; the last text read.
  std::string wait_for_text(const std::string& expected,
                            std::chrono::milliseconds timeout = std::chrono::seconds(10));
  std::string wait_for_password(const std::string& expected,
                                std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  std::string ask(const std::string& command);
  std::string contents(const std::string& which);

  Child child_;
  std::string window_id_;
};

}  // namespace imlovar::e2e
