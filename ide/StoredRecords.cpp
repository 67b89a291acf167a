#include "ide/StoredRecords.h"

#include "core/Connection.h"
#include "core/Exceptions.h"
#include "core/ObjectFile.h"
#include "core/Port.h"
#include "core/Vandrel.h"
#include "core/WorkScreen.h"

#include <sstream>

namespace vn {

PlugObjPD::PlugObjPD()
{
    getVandrel();
    id = Vandrel::newId();
}

void PlugObjPD::changed()
{
    if (stateMan)
        stateMan->setModified();
}

void PlugObjPD::setMinimized(bool value)
{
    if (minimized.get() == value)
        return;
    minimized = value;
    changed();
}

void PlugObjPD::setOwnerName(const Str& name)
{
    if (std::string_view(ownerName.get().c_str()) == std::string_view(name.c_str()))
        return;
    ownerName = name;
    changed();
}

void PlugObjPD::setNormalSize(const Dims& size)
{
    if (normalSize.get() == size)
        return;
    normalSize = size;
    changed();
}

void PlugObjPD::setMinimizedSize(const Dims& size)
{
    if (minimizedSize.get() == size)
        return;
    minimizedSize = size;
    changed();
}

ConDef::ConDef(const Ref<IProcessorView>& peer, const Ref<Connection>& connection)
{
    if (!peer)
        throwUndefined("IProcessorView");
    if (!connection)
        throwUndefined("Connection");
    Port* source = connection->from.get();
    Port* destination = connection->to.get();
    if (!source || !destination)
        throwUndefined("Port");
    viewId = peer->getId();
    from = source->getName();
    to = destination->getName();
}

Attrib::Attrib(const Str& attributeName, const Ref<Obj>& value)
{
    name = attributeName;
    val = value;
}

Str recordToText(const Ref<Obj>& record)
{
    if (!record)
        return Str();
    std::ostringstream out;
    saveObj(record, out);
    const std::string text = out.str();
    return Str(text.data(), int(text.size()));
}

Ref<Obj> recordFromText(const Str& text)
{
    std::istringstream in(std::string(text.c_str(), size_t(text.length())));
    return loadObj(in);
}

} // namespace vn
