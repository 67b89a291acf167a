#include "core/Exceptions.h"

#include <cstring>

namespace vn {

Exception::~Exception() = default;

int Exception::message(char* buffer, int capacity) const
{
    if (!buffer || capacity < 1)
        return 0;
    const char* text = description();
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(capacity - 1))
        length = static_cast<size_t>(capacity - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return static_cast<int>(length) + 1;
}

ConcreteUndefinedExcep::ConcreteUndefinedExcep(const char* detail) : m_detail(detail) {}

const char* ConcreteUndefinedExcep::description() const { return "Undefined Supplier"; }

const char* LSConvExcep::description() const { return "LogicalState conversion"; }

void throwUndefined(const char* text) { throw ConcreteUndefinedExcep(text); }

} // namespace vn
