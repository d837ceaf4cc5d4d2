#include "shell/default_icon.hpp"

namespace imlovar::shell {
namespace {

constexpr std::uint8_t RGBA[] = {
#include "default_icon_rgba.inc"
};
static_assert(sizeof(RGBA) == DEFAULT_ICON_SIZE * DEFAULT_ICON_SIZE * 4);

}  // namespace

std::span<const std::uint8_t> default_icon_rgba() { return RGBA; }

}  // namespace imlovar::shell
