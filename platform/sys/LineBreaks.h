// Line breaks of texts that cross to other programs: the system's texts end their lines in
// CR LF (the clipboard, the edit controls, stored text files), Linux programs' in LF alone.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Every line break (LF, CR LF, or a CR alone) as CR LF.
std::string withCrLfLineBreaks(std::string_view text);
// Every line break (CR LF, or a CR or LF alone) as LF.
std::string withLfLineBreaks(std::string_view text);

} // namespace plat
