#include "core/HeldFirstTokens.h"

#include "core/Connection.h"

namespace vn {

namespace {

thread_local HeldFirstTokens* t_holding = nullptr;

} // namespace

HeldFirstTokens::Holding::Holding(HeldFirstTokens& held) : m_outer(t_holding) { t_holding = &held; }

HeldFirstTokens::Holding::~Holding() { t_holding = m_outer; }

bool HeldFirstTokens::hold(Connection& connection)
{
    if (!t_holding)
        return false;
    t_holding->m_held.emplace_back(&connection);
    return true;
}

bool HeldFirstTokens::deliver(std::optional<Clock::time_point> until)
{
    while (m_next < m_held.size()) {
        if (until && Clock::now() >= *until)
            return false;
        // Taken before it is sent: a handler downstream may run the next turn itself.
        Ref<Connection> connection(m_held[m_next++].get());
        if (connection)
            connection->resend();
    }
    m_held.clear();
    m_next = 0;
    return true;
}

} // namespace vn
