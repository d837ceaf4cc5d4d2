#include "platform/unavailable.hpp"

namespace imlovar::platform {
namespace {

class NoPoster final : public live::EventPoster {
 public:
  std::unique_ptr<live::EventBatch> open() override { return nullptr; }
};

class NoQueries final : public live::SystemQueries {
 public:
  bool secure_input_enabled() override { return false; }
  std::optional<std::string> frontmost_app_id() override { return std::nullopt; }
  bool accessibility_trusted() override { return false; }
  void open_accessibility_settings() override {}
};

class UnavailablePlatform final : public live::Platform {
 public:
  explicit UnavailablePlatform(std::optional<std::filesystem::path> config_directory)
      : config_directory_(std::move(config_directory)) {}
  std::unique_ptr<live::KeyboardSource> make_keyboard_source() override { return nullptr; }
  live::EventPoster& poster() override { return poster_; }
  live::SystemQueries& queries() override { return queries_; }
  std::span<const std::string_view> blocked_app_ids() const override { return {}; }
  std::string permission_hint() override { return std::string(NO_BACKEND_HINT); }
  std::optional<std::filesystem::path> config_directory() const override {
    return config_directory_;
  }

 private:
  std::optional<std::filesystem::path> config_directory_;
  NoPoster poster_;
  NoQueries queries_;
};

}  // namespace

std::unique_ptr<live::Platform> make_unavailable_platform(
    std::optional<std::filesystem::path> config_directory) {
  return std::make_unique<UnavailablePlatform>(std::move(config_directory));
}

}  // namespace imlovar::platform
