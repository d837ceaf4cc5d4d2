#include "support/editor.hpp"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace imlovar::e2e {

namespace {

// A known input method for every editor: GTK's default is IBus's once ibus-gtk3 is installed,
// and with no daemon to answer it drops keys under load. A run that brings its own (the Wayland
// runs use IBus's, with a daemon) says so in the environment.
std::vector<std::string> with_input_method(std::vector<std::string> env) {
  const bool chosen = std::getenv("GTK_IM_MODULE") != nullptr ||
                      std::any_of(env.begin(), env.end(), [](const std::string& entry) {
                        return entry.rfind("GTK_IM_MODULE=", 0) == 0;
                      });
  if (!chosen) env.push_back("GTK_IM_MODULE=gtk-im-context-simple");
  return env;
}

}  // namespace

Editor::Editor(const std::string& wm_class, const std::vector<std::string>& extra_env)
    : child_({IMLOVAR_TEST_EDITOR, "--class", wm_class}, with_input_method(extra_env)) {
  const auto line = child_.read_line();
  if (line && line->rfind("ready ", 0) == 0) window_id_ = line->substr(6);
}

bool Editor::activate() {
  return ready() && run({"xdotool", "windowfocus", "--sync", window_id_}) == 0;
}

std::string Editor::ask(const std::string& command) {
  if (!child_.write_line(command)) return {};
  return child_.read_line().value_or("");
}

std::string Editor::contents(const std::string& which) {
  const std::string answer = ask(which);
  if (answer.rfind(which + " ", 0) != 0) return answer == which ? "" : "<no answer>";
  return from_hex(answer.substr(which.size() + 1));
}

namespace {

template <typename Read>
std::string wait_for(Read read, const std::string& expected, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string last = read();
  while (last != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    last = read();
  }
  return last;
}

}  // namespace

std::string Editor::wait_for_text(const std::string& expected, std::chrono::milliseconds timeout) {
  return wait_for([this] { return text(); }, expected, timeout);
}

std::string Editor::wait_for_password(const std::string& expected, std::chrono::milliseconds timeout) {
  return wait_for([this] { return password(); }, expected, timeout);
}

}  // namespace imlovar::e2e
