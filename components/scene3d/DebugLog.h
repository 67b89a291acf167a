// DebugLog: reports the process's "DirCube" stopwatch. "clear" (at any DebugLog) replaces it
// with a new one, not started (total 0); "dump" emits its total in milliseconds on "time", and
// nothing before the first "clear". Nothing else in the system starts or stops that stopwatch.
#pragma once

#include "core/StdProcessor.h"

namespace vn {

class Chrono;

class DebugLog : public StdProcessor {
    VN_OBJ(DebugLog)
    VN_EV_INPUT(clear);
    VN_EV_INPUT(dump);
    VN_DATA_OUTPUT(time);

public:
    DebugLog();
    void onClear();
    void onDump();
};

// The process's "DirCube" stopwatch; null before the first clear.
Chrono* dirCubeChrono();
// Deletes the stopwatch, as before the first clear (tests start from there).
void forgetDirCubeChrono();

} // namespace vn
