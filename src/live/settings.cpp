#include "live/settings.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "live/utf.hpp"

namespace imlovar::live {

namespace {

// The file is 16 or 17 bytes when we write it; anything far larger is not ours and reads as off.
constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;

constexpr std::string_view ON_TEXT = "{\"enabled\":true}";
constexpr std::string_view OFF_TEXT = "{\"enabled\":false}";
constexpr std::string_view ON_MARK = "\"enabled\":true";
constexpr std::string_view ON_MARK_SPACED = "\"enabled\": true";

std::optional<std::filesystem::path> env_path(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::optional<std::filesystem::path> user_database_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || *found->pw_dir == '\0') {
    return std::nullopt;
  }
  return std::filesystem::path(found->pw_dir);
}

}  // namespace

std::optional<std::filesystem::path> home_directory() {
  if (auto home = env_path("HOME")) return home;
  return user_database_home();
}

std::optional<std::filesystem::path> config_directory() {
#ifdef __APPLE__
  const auto home = home_directory();
  if (!home) return std::nullopt;
  return *home / "Library" / "Application Support" / APP_IDENTIFIER;
#else
  if (auto xdg = env_path("XDG_CONFIG_HOME"); xdg && xdg->is_absolute()) {
    return *xdg / APP_IDENTIFIER;
  }
  const auto home = home_directory();
  if (!home) return std::nullopt;
  return *home / ".config" / APP_IDENTIFIER;
#endif
}

namespace {

// The whole file, or nothing when it cannot be read or is too large to be ours.
std::optional<std::string> read_small_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(MAX_SETTINGS_BYTES + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return std::nullopt;
  const auto got = static_cast<std::size_t>(in.gcount());
  if (got > MAX_SETTINGS_BYTES) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

}  // namespace

std::optional<std::filesystem::path> config_path(const App& /*app*/) {
  const auto directory = config_directory();
  if (!directory) return std::nullopt;
  std::error_code ignored;
  std::filesystem::create_directories(*directory, ignored);
  return *directory / SETTINGS_FILE_NAME;
}

void save_enabled(const App& app, bool enabled) {
  const auto path = config_path(app);
  if (!path) return;
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  const auto text = enabled ? ON_TEXT : OFF_TEXT;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

bool config_enabled(const App& app) {
  const auto path = config_path(app);
  if (!path) return false;
  const auto text = read_small_file(*path);
  if (!text || !utf::is_valid_utf8(*text)) return false;
  return text->find(ON_MARK) != std::string::npos ||
         text->find(ON_MARK_SPACED) != std::string::npos;
}

}  // namespace imlovar::live
