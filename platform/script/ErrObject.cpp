#include "platform/script/ErrObject.h"

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

namespace plat::script {

namespace {

enum Member : int32_t { Number = 0, Description = 1, Source = 2, Clear = 3, Raise = 4, HelpFile = 5, HelpContext = 6 };

struct MemberName {
    std::u16string_view name;
    Member member;
};

constexpr MemberName s_members[] = {
    { u"number", Number },
    { u"description", Description },
    { u"source", Source },
    { u"clear", Clear },
    { u"raise", Raise },
    { u"helpfile", HelpFile },
    { u"helpcontext", HelpContext },
};

} // namespace

std::optional<int32_t> ErrObject::memberId(std::u16string_view name)
{
    for (const auto& entry : s_members) {
        if (equalsFolded(entry.name, name))
            return entry.member;
    }
    return std::nullopt;
}

void ErrObject::set(const ScriptError& error)
{
    // Errors raised with a full status keep it; the language's own show their short number.
    m_number = error.number();
    m_description = error.description();
    m_source = error.source();
}

void ErrObject::clear()
{
    m_number = 0;
    m_description.clear();
    m_source.clear();
    m_helpFile.clear();
    m_helpContext = 0;
}

Value ErrObject::invoke(int32_t member, uint16_t flags, std::span<Value> arguments)
{
    bool put = (flags & (InvokePut | InvokePutReference)) != 0;
    switch (member) {
    case Number:
        if (put) {
            m_number = toLong(arguments.back());
            return {};
        }
        if (!arguments.empty())
            throw ScriptError(WrongNumberOfArguments);
        return Value::longInteger(m_number);
    case Description:
        if (put) {
            m_description = toText(arguments.back());
            return {};
        }
        return Value::string(m_description);
    case Source:
        if (put) {
            m_source = toText(arguments.back());
            return {};
        }
        return Value::string(m_source);
    case HelpFile:
        if (put) {
            m_helpFile = toText(arguments.back());
            return {};
        }
        return Value::string(m_helpFile);
    case HelpContext:
        if (put) {
            m_helpContext = toLong(arguments.back());
            return {};
        }
        return Value::longInteger(m_helpContext);
    case Clear:
        if (put)
            throw ScriptError(ObjectDoesNotSupportMember, u"Clear");
        clear();
        return {};
    case Raise: {
        if (put)
            throw ScriptError(ObjectDoesNotSupportMember, u"Raise");
        if (arguments.empty() || arguments[0].deref().isMissing())
            throw ScriptError(WrongNumberOfArguments);
        int32_t number = toLong(arguments[0]);
        if (number == 0)
            throw ScriptError(InvalidProcedureCall);
        std::u16string source = arguments.size() > 1 && !arguments[1].deref().isMissing() ? toText(arguments[1]) : std::u16string(u"VBScript");
        std::u16string description = arguments.size() > 2 && !arguments[2].deref().isMissing()
            ? toText(arguments[2])
            : std::u16string(errorDescription(number));
        if (arguments.size() > 3 && !arguments[3].deref().isMissing())
            m_helpFile = toText(arguments[3]);
        if (arguments.size() > 4 && !arguments[4].deref().isMissing())
            m_helpContext = toLong(arguments[4]);
        throw ScriptError(number, description, source);
    }
    default:
        throw ScriptError(ObjectDoesNotSupportMember);
    }
}

} // namespace plat::script
