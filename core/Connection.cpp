#include "core/Connection.h"

#include "core/Emissions.h"
#include "core/HeldFirstTokens.h"
#include "core/InputManager.h"
#include "core/OutputPort.h"
#include "core/PortMatch.h"

#include <atomic>

namespace vn {

namespace {

std::atomic<uint64_t> s_connectionSerials{0};

} // namespace

Connection::Connection() : m_serial(s_connectionSerials.fetch_add(1, std::memory_order_relaxed) + 1) {}

void Connection::transmit(const Ref<Token>& token)
{
    if (InputPort* port = input())
        port->receive(token);
}

void Connection::resend()
{
    OutputPort* port = output();
    if (!port)
        return;
    Ref<Token> current = port->getCurrentToken();
    if (current)
        transmit(current);
}

void Connection::disconnect() { destroyObject(this); }

void Connection::beforeDestroy()
{
    // Out of delivery first; both ends remember when, so that destroying them waits for the
    // emissions that may still deliver over this connection.
    OutputPort* port = output();
    const uint64_t epoch = port ? port->removeTarget(this) : emissions::advance();
    if (port)
        port->markCut(epoch);
    if (InputPort* end = input())
        end->markCut(epoch);
    if (port)
        if (IOutputManager* observer = port->getObserver())
            observer->clientDisconnected(Ref<OutputPort>(port));
}

namespace {

ProViewContainer* containerOf(Port* port)
{
    IProcessor* processor = port ? port->owner() : nullptr;
    if (!processor)
        return nullptr;
    Ref<IProView> view = processor->getView();
    return view ? view->getContainer() : nullptr;
}

// The connection from the output to the input, when there is one: looked for in the output's
// clients and the input's suppliers side by side, so that the search costs the shorter list (one
// supplier of a data input among thousands of clients of a fan-out).
Connection* connectionBetween(OutputPort& output, InputPort& input)
{
    auto client = output.clientConnections.begin();
    auto supplier = input.supplierConnections.begin();
    const auto clientsEnd = output.clientConnections.end();
    const auto suppliersEnd = input.supplierConnections.end();
    for (; client != clientsEnd && supplier != suppliersEnd; ++client, ++supplier) {
        if (Connection* connection = *client; connection && connection->input() == &input)
            return connection;
        if (Connection* connection = *supplier; connection && connection->output() == &output)
            return connection;
    }
    return nullptr;
}

} // namespace

bool canConnectPorts(const Ref<OutputPort>& output, const Ref<InputPort>& input, ProViewContainer* outputContainer,
                     ProViewContainer* inputContainer)
{
    if (!output || !input || outputContainer != inputContainer)
        return false;
    return portMismatch(*output, *input) == PortMismatch::none;
}

bool canConnectPorts(const Ref<OutputPort>& output, const Ref<InputPort>& input)
{
    return canConnectPorts(output, input, containerOf(output.get()), containerOf(input.get()));
}

Ref<Connection> connectPorts(const Ref<OutputPort>& output, const Ref<InputPort>& input,
                             ProViewContainer* outputContainer, ProViewContainer* inputContainer)
{
    if (!canConnectPorts(output, input, outputContainer, inputContainer))
        return Ref<Connection>();
    if (Connection* existing = connectionBetween(*output, *input))
        return Ref<Connection>(existing);
    if (!output->isSharable())
        output->disconnectAll();
    if (input->isDataInput())
        input->disconnectAll();
    Ref<Connection> connection = makeObj<Connection>();
    connection->from = output;
    connection->to = input;
    connection->m_output = output.get();
    connection->m_input = input.get();
    output->clientConnections.append(connection);
    input->supplierConnections.append(connection);
    output->addTarget(connection.get());
    if (IOutputManager* observer = output->getObserver())
        observer->clientConnected(output);
    Ref<Token> current = output->getCurrentToken();
    if (current && !HeldFirstTokens::hold(*connection))
        input->receive(current);
    return connection;
}

Ref<Connection> connectPorts(const Ref<OutputPort>& output, const Ref<InputPort>& input)
{
    return connectPorts(output, input, containerOf(output.get()), containerOf(input.get()));
}

} // namespace vn
