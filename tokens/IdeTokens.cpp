#include "tokens/IdeTokens.h"

#include "core/Type.h"
#include "platform/sys/Waitable.h"

#include <algorithm>
#include <string>

namespace vn {

WiringStyleTk::WiringStyleTk(int32_t width, int32_t arrowHeight, int32_t arrowSlope, int32_t padLength,
                             const Col24& wireColor, const Col24& arrowColor)
    : conWidthVal(std::clamp(width, 0, 3)), arrowsHeightVal(std::clamp(arrowHeight, 0, 10)),
      arrowsSlopeVal(std::clamp(arrowSlope, 1, 5)), padsLengthVal(std::clamp(padLength, 1, 50)), conColVal(wireColor),
      arrowsColVal(arrowColor)
{
}

Str ObjTk::getText() const
{
    Obj* object = obj.getSupplierObj();
    return object ? Str(object->getType()->name()) : Str();
}

bool ActiveXTk::getSize(Dims& out)
{
    if (!sizeValid.get())
        return false;
    out = size.get();
    return true;
}

EventObjVarTk::~EventObjVarTk()
{
    if (m_handle)
        plat::closeHandle(m_handle);
}

void EventObjVarTk::resolve()
{
    if (m_handle) {
        plat::closeHandle(m_handle);
        m_handle = plat::Handle{};
    }
    std::string eventName = name.get().c_str();
    if (eventName.empty())
        return;
    m_handle = plat::openEvent(eventName);
    if (!m_handle)
        m_handle = plat::createEvent(plat::ResetMode::manual, false, eventName);
}

void EventObjVarTk::afterLoad() { resolve(); }

bool EventObjVarTk::setText(const Str& text)
{
    std::string given = text.c_str();
    if (given.size() >= 2 && given.front() == '"' && given.back() == '"')
        given = given.substr(1, given.size() - 2);
    Str newName(given.c_str());
    if (newName == name.get())
        return true;
    name = newName;
    resolve();
    return true;
}

} // namespace vn
