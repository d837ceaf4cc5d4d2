// The page's command table: the live commands, the page's answers, the permission hint.
#pragma once

#include "shell/commands.hpp"

namespace imlovar::app {

shell::CommandTable command_table();

}  // namespace imlovar::app
