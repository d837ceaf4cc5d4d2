// The page's command table: the live commands.
#pragma once

#include "shell/commands.hpp"

namespace imlovar::app {

shell::CommandTable command_table();

}  // namespace imlovar::app
