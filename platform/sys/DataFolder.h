// The folder the programs keep their own data in (the registry, the drives' folders, the passing
// names of files being replaced): "$XDG_DATA_HOME/vandrel", else "$HOME/.local/share/vandrel".
#pragma once

#include <string>

namespace plat {

// Empty when neither variable names an absolute folder.
std::string programDataFolder();

} // namespace plat
