#include "app/setup.hpp"

namespace imlovar::app {

std::optional<std::string> setup(shell::Application&) { return std::nullopt; }

}  // namespace imlovar::app
