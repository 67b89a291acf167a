#include "components/scene3d/DebugLog.h"

#include "core/Chrono.h"
#include "tokens/BasicTokens.h"

#include <memory>

namespace vn {

namespace {
std::unique_ptr<Chrono> s_dirCubeChrono;
}

Chrono* dirCubeChrono() { return s_dirCubeChrono.get(); }

void forgetDirCubeChrono() { s_dirCubeChrono.reset(); }

DebugLog::DebugLog()
{
    declareInput<&DebugLog::onClear>(clear, "StatelessToken");
    declareInput<&DebugLog::onDump>(dump, "StatelessToken");
    declareOutput(time, "RealToken");
}

void DebugLog::onClear() { s_dirCubeChrono = std::make_unique<Chrono>("DirCube", false); }

void DebugLog::onDump()
{
    if (s_dirCubeChrono)
        time->emit(makeObj<RealTk>(s_dirCubeChrono->total()));
}

} // namespace vn
