#include "core/InputPort.h"

#include "core/DeepDelivery.h"
#include "core/Exceptions.h"
#include "core/InputManager.h"
#include "core/OutputPort.h"

namespace vn {

void throwNoInputPort() { throwUndefined("InputPort"); }

void InputPort::receive(Token* token)
{
    // A delivery near the end of the stack it runs on goes on on a new one; one the program's
    // end interrupted, or deeper than any page goes, ends here (core/DeepDelivery.h).
    if (deepDelivery::mayRefuse()) [[unlikely]] {
        switch (deepDelivery::verdict(*this, reinterpret_cast<uintptr_t>(__builtin_frame_address(0)))) {
        case deepDelivery::Verdict::deliver:
            break;
        case deepDelivery::Verdict::moveStack:
            deepDelivery::receiveOnNewSegment(*this, token);
            return;
        case deepDelivery::Verdict::refuse:
            return;
        }
    }
    if (token && m_manager && !m_arriving && m_queued == 0) {
        m_manager->tokenArriving(this, token);
        return;
    }
    queueArriving();   // older than this one
    if (token)
        queue(token);
    if (m_manager)
        m_manager->tokenArrived(this);
}

void InputPort::handOver(Token* token)
{
    // The oldest pending token is this one: the manager takes it straight from here. If it
    // leaves it (a manager that does not pop), it joins the queue. Once it was taken the port is
    // not touched again: the handler may have destroyed it.
    bool taken = false;
    m_arriving = token;
    m_arrivingTaken = &taken;
    try {
        m_manager->tokenArrived(this);
    } catch (...) {
        if (!taken)
            queueArriving();
        throw;
    }
    if (!taken)
        queueArriving();
}

void InputPort::queueArriving()
{
    if (Token* arriving = takeArriving())
        queue(arriving);
}

Token* InputPort::takeArriving()
{
    Token* arriving = m_arriving;
    if (arriving) {
        *m_arrivingTaken = true;
        m_arriving = nullptr;
        m_arrivingTaken = nullptr;
    }
    return arriving;
}

void InputPort::queue(Token* token)
{
    if (m_head == m_pending.size()) {
        m_pending.clear();
        m_head = 0;
    }
    m_pending.emplace_back(token);
    ++m_queued;
}

Ref<Token> InputPort::popToken()
{
    if (Token* arriving = takeArriving())
        return Ref<Token>(arriving);
    if (m_head >= m_pending.size())
        return Ref<Token>();
    Ref<Token> token(std::move(m_pending[m_head]));
    ++m_head;
    --m_queued;
    if (m_head == m_pending.size()) {
        m_pending.clear();
        m_head = 0;
    }
    return token;
}

void InputPort::pullToken()
{
    Ref<Connection> oldest = supplierConnections.first();
    if (oldest)
        oldest->resend();
}

void InputPort::applyDefaultToken()
{
    Ref<Token> token(defaultToken.get());
    if (!token || (isDataInput() && isConnected()))
        return;
    receive(token);
}

void InputPort::feedDefaultToken()
{
    if (!isDataInput() || isConnected())
        return;
    Ref<Token> token(defaultToken.get());
    if (token)
        receive(token);
}

bool InputPort::canCombine(Ref<ICombinable> other)
{
    if (Ref<IProcessorRef> label = refCast<IProcessorRef>(other)) {
        Ref<IProcessor> processor = label->getProcessor();
        return processor && processor->canExportInput(Ref<InputPort>(this));
    }
    if (Ref<OutputPort> output = refCast<OutputPort>(other))
        return canConnectPorts(output, Ref<InputPort>(this));
    return false;
}

bool InputPort::combine(Ref<ICombinable> other)
{
    if (Ref<IProcessorRef> label = refCast<IProcessorRef>(other)) {
        Ref<IProcessor> processor = label->getProcessor();
        return processor && processor->exportInput(Ref<InputPort>(this));
    }
    if (Ref<OutputPort> output = refCast<OutputPort>(other))
        return bool(connectPorts(output, Ref<InputPort>(this)));
    return false;
}

void InputPort::disconnectAll()
{
    while (Ref<Connection> connection = supplierConnections.first())
        connection.destroySupplier();
}

void DataInputPort::getDecoration(Str& out, bool& before) const
{
    out = isAutoConnecting() ? "(A) " : "";
    before = true;
}

void EvInputPort::getDecoration(Str& out, bool& before) const
{
    out = isAutoConnecting() ? "> (A) " : "> ";
    before = true;
}

} // namespace vn
