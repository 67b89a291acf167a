// Helpers on one-byte flags, such as the "drawing is up to date" flag of a window object.
#pragma once

namespace vn {

inline void clearFlag(bool* flag) { *flag = false; }

// Sets the flag and answers its address (it serves as a flag's constructor).
inline bool* setFlag(bool* flag)
{
    *flag = true;
    return flag;
}

// False when the flag is already set; otherwise sets it and answers true.
inline bool testAndSetFlag(bool* flag)
{
    if (*flag)
        return false;
    *flag = true;
    return true;
}

} // namespace vn
