#include "shell/macos/desktop_locale.hpp"

#include <CoreFoundation/CoreFoundation.h>

#include <type_traits>

#include "shell/application.hpp"
#include "shell/macos/native/login.hpp"
#include "util/c_handle.hpp"

namespace imlovar::shell {
namespace macos {
namespace {

using ArrayPtr = util::UniqueCPtr<std::remove_pointer_t<CFArrayRef>, CFRelease>;

std::optional<std::string> utf8_of(CFStringRef text) {
  // A UTF-16 unit needs at most three bytes of UTF-8 (a surrogate pair, two units, four).
  std::string buffer(static_cast<std::size_t>(CFStringGetLength(text)) * 3 + 1, '\0');
  if (!CFStringGetCString(text, buffer.data(), static_cast<CFIndex>(buffer.size()),
                          kCFStringEncodingUTF8)) {
    return std::nullopt;
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

}  // namespace

std::vector<std::string> preferred_languages() {
  const ArrayPtr languages(CFLocaleCopyPreferredLanguages());
  if (!languages) return {};
  std::vector<std::string> tags;
  const CFIndex count = CFArrayGetCount(languages.get());
  for (CFIndex index = 0; index < count; ++index) {
    const auto tag = static_cast<CFStringRef>(CFArrayGetValueAtIndex(languages.get(), index));
    if (tag == nullptr) continue;
    if (auto text = utf8_of(tag); text && !text->empty()) tags.push_back(std::move(*text));
  }
  return tags;
}

std::filesystem::path bundled_catalogs(const std::filesystem::path& executable) {
  return executable.parent_path().parent_path() / "Resources" / "locale";
}

}  // namespace macos

// A Mac application started from the Finder gets no LANG: the desktop's language is the first of
// the preferred languages. The bundle carries the catalogs.
i18n::DesktopLocale desktop_locale() {
  i18n::DesktopLocale desktop;
  desktop.preferred_languages = macos::preferred_languages();
  if (const auto executable = macos::native::executable_path()) {
    std::error_code error;
    const auto real = std::filesystem::canonical(*executable, error);
    if (!error) desktop.bundled_catalogs = macos::bundled_catalogs(real);
  }
  return desktop;
}

}  // namespace imlovar::shell
