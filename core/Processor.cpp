#include "core/Processor.h"

#include "core/Vandrel.h"

#include <algorithm>

namespace vn {

void Processor::bumpCounter()
{
    ++m_changeCount;
    if (view)
        if (ProViewContainer* container = view->getContainer())
            container->markIdleDue();
}

void Processor::addInput(const Ref<InputPort>& port)
{
    if (!port)
        return;
    inputs.append(port);
    if (observer)
        observer->refresh();
}

void Processor::addOutput(const Ref<OutputPort>& port)
{
    if (!port)
        return;
    outputs.append(port);
    if (observer)
        observer->refresh();
}

Ref<InputPort> Processor::findInput(const Str& name) const
{
    for (InputPort* port : inputs)
        if (port->getName() == name)
            return Ref<InputPort>(port);
    return Ref<InputPort>();
}

Ref<OutputPort> Processor::findOutput(const Str& name) const
{
    for (OutputPort* port : outputs)
        if (port->getName() == name)
            return Ref<OutputPort>(port);
    return Ref<OutputPort>();
}

bool Processor::isConnected() const
{
    for (InputPort* port : inputs)
        if (port->isConnected())
            return true;
    for (OutputPort* port : outputs)
        if (port->isConnected())
            return true;
    return false;
}

void Processor::disconnectAll()
{
    for (InputPort* port : inputs)
        port->disconnectAll();
    for (OutputPort* port : outputs)
        port->disconnectAll();
}

void Processor::unplug()
{
    destroyWindow();
    for (InputPort* port : inputs)
        port->dropSuppliers();
    disconnectAll();
}

void Processor::feedDefaultTokens()
{
    // Gathered first: a handler may add or remove ports.
    std::vector<Ref<InputPort>> ports;
    for (InputPort* port : inputs)
        ports.emplace_back(port);
    for (const Ref<InputPort>& port : ports)
        port->feedDefaultToken();
}

void Processor::beforeDestroy() { disconnectAll(); }

DeliveryCut Processor::deliveryCut() const
{
    DeliveryCut cut;
    for (InputPort* port : inputs)
        cut.input = std::max(cut.input, port->cutAt());
    for (OutputPort* port : outputs)
        cut.output = std::max(cut.output, port->deliveryCut().output);
    return cut;
}

Ref<TypeRef> Processor::tokenTypeNamed(const char* name) { return getVandrel()->findTokenType(Str(name)); }

void Processor::installInput(const Ref<InputPort>& port, IInputManager* manager)
{
    addInput(port);
    if (TypeRef* type = port->tokenType.get())
        if (Type* defaultClass = type->propertyType()) {
            Ref<Obj> object(defaultClass->create());
            port->setDefaultToken(refCast<Token>(object));
        }
    port->setInputManager(manager);
}

} // namespace vn
