#include "platform/script/ErrObject.h"

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

namespace plat::script {

namespace {

enum Member : int32_t { Number = 0, Description = 1, Source = 2, Clear = 3, Raise = 4, HelpFile = 5, HelpContext = 6 };

constexpr NativeMember s_members[] = {
    { u"number", Number },
    { u"description", Description },
    { u"source", Source },
    { u"clear", Clear },
    { u"raise", Raise },
    { u"helpfile", HelpFile },
    { u"helpcontext", HelpContext },
};

} // namespace

std::optional<int32_t> ErrObject::memberId(std::u16string_view name) { return findNativeMember(s_members, name); }

void ErrObject::set(const ScriptError& error)
{
    // Errors raised with a full status keep it; the language's own show their short number.
    m_number = error.number();
    m_description = error.description();
    m_source = error.source();
    m_helpFile = error.helpFile();
    m_helpContext = error.helpContext();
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
        // The language's numbers go up to 65535; larger ones must be failure statuses.
        if (number == 0 || number > 0xFFFF)
            throw ScriptError(InvalidProcedureCall);
        number = errorNumberOfStatus(number);
        auto isGiven = [&](size_t index) { return index < arguments.size() && !arguments[index].deref().isMissing(); };
        // What is not given keeps what Err holds from an earlier error that was not cleared.
        std::u16string source = m_source.empty() ? std::u16string(u"VBScript") : m_source;
        if (isGiven(1))
            source = toText(arguments[1]);
        std::u16string description = m_description.empty() ? std::u16string(errorDescription(number)) : m_description;
        if (isGiven(2))
            description = toText(arguments[2]);
        std::u16string helpFile = isGiven(3) ? toText(arguments[3]) : m_helpFile;
        int32_t helpContext = isGiven(4) ? toLong(arguments[4]) : m_helpContext;
        ScriptError error(number, std::move(description), std::move(source));
        error.setHelp(std::move(helpFile), helpContext);
        throw error;
    }
    default:
        throw ScriptError(ObjectDoesNotSupportMember);
    }
}

} // namespace plat::script
