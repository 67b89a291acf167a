#include "tokens/SceneTokens.h"

#include "core/ValueText.h"

#include <atomic>

namespace vn {

namespace {
std::atomic<DirCube::StreamReader> s_streamReader{nullptr};
}

DirCube::StreamReader DirCube::setStreamReader(StreamReader reader) { return s_streamReader.exchange(reader); }

DirCube* DirCube::read(std::istream& file)
{
    StreamReader reader = s_streamReader.load();
    return reader ? reader(file) : nullptr;
}

Str AttitudeTk::getText() const
{
    const Vect3& value = val.get();
    const float xyz[3] = {value.x, value.y, value.z};
    return vect3ToText(xyz);
}

bool AttitudeVarTk::setText(const Str& text)
{
    float xyzw[4] = {0, 0, 0, 0};
    textToVect4(text, xyzw);
    val = Vect3{xyzw[0], xyzw[1], xyzw[2]};
    return true;
}

} // namespace vn
