// Connection: one wire from an output port (from) to an input port (to). An output's
// connections are its client connections, an input's its supplier connections, each list in
// the order the connections were made. connectPorts makes them, Port::disconnectAll and
// Connection::disconnect destroy them.
#pragma once

#include "core/Port.h"

namespace vn {

class InputPort;
class OutputPort;
class ProViewContainer;
class Token;

class Connection : public virtual Obj {
    VN_OBJ(Connection)
    VN_LINK(Port, from);
    VN_LINK(Port, to);

    Connection();

    OutputPort* output() const { return from.get() ? m_output : nullptr; }
    InputPort* input() const { return to.get() ? m_input : nullptr; }
    // Hands the token to the input (InputPort::receive); nothing once the input is gone.
    void transmit(const Ref<Token>& token);
    // The output's current token, when there is one, goes to the input again; the handler
    // has run when this returns.
    void resend();
    // Destroys the connection; both ends lose it.
    void disconnect();

    // Leaving the ports' lists: out of the output's delivery targets, then the output's
    // observer hears of it.
    void beforeDestroy() override;

    // Connections are numbered as they are made: a later one has a larger serial.
    uint64_t serial() const { return m_serial; }

private:
    friend class DeliveryTargets;
    friend Ref<Connection> connectPorts(const Ref<OutputPort>&, const Ref<InputPort>&, ProViewContainer*,
                                        ProViewContainer*);
    // The ends as their own classes, valid while from and to hold them.
    OutputPort* m_output = nullptr;
    InputPort* m_input = nullptr;
    uint64_t m_serial;
    uint32_t m_targetSlot = 0;   // its entry among the output's delivery targets
};

// Same container (two null containers count as the same) and no port mismatch (core/PortMatch.h).
bool canConnectPorts(const Ref<OutputPort>& output, const Ref<InputPort>& input, ProViewContainer* outputContainer,
                     ProViewContainer* inputContainer);
bool canConnectPorts(const Ref<OutputPort>& output, const Ref<InputPort>& input);

// Connects when allowed and not yet connected: a non-sharable output loses its other clients,
// a data input its supplier; the output's observer hears of the new client; then the
// output's current token, when there is one, reaches the input at once. Answers the
// connection (the existing one when already connected), empty when refused.
Ref<Connection> connectPorts(const Ref<OutputPort>& output, const Ref<InputPort>& input,
                             ProViewContainer* outputContainer, ProViewContainer* inputContainer);
// Finds both containers through the processors' views (none while there are no views).
Ref<Connection> connectPorts(const Ref<OutputPort>& output, const Ref<InputPort>& input);

} // namespace vn
