#include "live/settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "live/live_mode.hpp"
#include "live/platform.hpp"
#include "util/c_handle.hpp"
#include "util/fd_io.hpp"
#include "util/utf.hpp"

namespace imlovar::live {

namespace {

// The file is 16 or 17 bytes when we write it; anything far larger is not ours and reads as off.
constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;

constexpr std::string_view ON_TEXT = "{\"enabled\":true}";
constexpr std::string_view OFF_TEXT = "{\"enabled\":false}";

bool is_regular_file(const util::UniqueFd& fd) {
  struct stat status {};
  return fd && fstat(fd.get(), &status) == 0 && S_ISREG(status.st_mode);
}

// Opening never waits: a FIFO or a device at the path is opened without blocking and then
// refused, since only a regular file can hold the setting.
constexpr int NEVER_WAIT = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The whole file, or nothing when it is not a readable regular file or too large to be ours.
std::optional<std::string> read_small_file(const std::filesystem::path& path) {
  const util::UniqueFd fd(open(path.c_str(), O_RDONLY | NEVER_WAIT));
  if (!is_regular_file(fd)) return std::nullopt;
  std::string bytes(MAX_SETTINGS_BYTES + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > MAX_SETTINGS_BYTES) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

// Replaces the contents of the regular file at `path` (creating it, 0666 before the umask).
bool write_in_place(const std::filesystem::path& path, std::string_view text) {
  const util::UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | NEVER_WAIT, 0666));
  return is_regular_file(fd) && ftruncate(fd.get(), 0) == 0 && util::write_all(fd.get(), text);
}

// The file's "enabled", when it is a readable JSON object holding a boolean there.
std::optional<bool> stated_enabled(const std::filesystem::path& path) {
  const auto text = read_small_file(path);
  if (!text || !util::utf::is_valid_utf8(*text)) return std::nullopt;
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  const auto enabled = json.find("enabled");
  if (enabled == json.end() || !enabled->is_boolean()) return std::nullopt;
  return enabled->get<bool>();
}

bool says_on(const std::filesystem::path& path) { return stated_enabled(path).value_or(false); }

std::optional<std::filesystem::path> word_guard_path(App& app) {
  const auto setting = config_path(app);
  if (!setting) return std::nullopt;
  return setting->parent_path() / WORD_GUARD_FILE_NAME;
}

bool is_plain_file(const std::filesystem::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::optional<std::filesystem::path> config_path(App& app) {
  const auto directory = app.platform().config_directory();
  if (!directory) return std::nullopt;
  std::error_code ignored;
  std::filesystem::create_directories(*directory, ignored);
  return *directory / SETTINGS_FILE_NAME;
}

bool save_enabled(App& app, bool enabled) {
  const auto path = config_path(app);
  if (!path) return false;
  if (write_in_place(*path, enabled ? ON_TEXT : OFF_TEXT)) return true;
  // The file cannot be rewritten. The next start still follows the choice when the file already
  // says so, or, for off, once an "on" file that cannot be rewritten is gone.
  if (says_on(*path) == enabled) return true;
  std::error_code ignored;
  return !enabled && is_plain_file(*path) && std::filesystem::remove(*path, ignored);
}

bool config_enabled(App& app) {
  const auto path = config_path(app);
  return path && says_on(*path);
}

bool save_word_guard(App& app, bool enabled) {
  const auto path = word_guard_path(app);
  if (!path) return false;
  return write_in_place(*path, enabled ? ON_TEXT : OFF_TEXT) || stated_enabled(*path).value_or(true) == enabled;
}

bool word_guard_enabled(App& app) {
  const auto path = word_guard_path(app);
  return !path || stated_enabled(*path).value_or(true);
}

void load_kept_words(App& app) {
  std::optional<std::filesystem::path> file;
  if (const auto directory = app.platform().config_directory()) {
    file = *directory / KEPT_WORDS_FILE_NAME;
  }
  app.live_mode().kept_words().load(std::move(file));
}

}  // namespace imlovar::live
