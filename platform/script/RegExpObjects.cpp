#include "platform/script/RegExpObjects.h"

#include "platform/script/ValueOps.h"

namespace plat::script {

namespace {

// Matches and SubMatches: a fixed list with Count, Item (the default member) and For Each.
class ItemCollection final : public ScriptObject {
public:
    ItemCollection(std::vector<Value> items, std::u16string_view typeName)
        : m_items(std::move(items))
        , m_typeName(typeName)
    {
    }

    std::optional<int32_t> memberId(std::u16string_view name) override
    {
        static constexpr NativeMember members[] = { { u"item", defaultMemberId }, { u"count", 1 } };
        return findNativeMember(members, name);
    }

    Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) override
    {
        if (flags & (InvokePut | InvokePutReference))
            throw ScriptError(ObjectDoesNotSupportMember);
        if (member == 1)
            return applyExtraArguments(Value::longInteger(int32_t(m_items.size())), arguments);
        if (member != defaultMemberId)
            throw ScriptError(ObjectDoesNotSupportMember);
        if (arguments.size() != 1)
            throw ScriptError(WrongNumberOfArguments, u"Item");
        int32_t index = toLong(arguments[0]);
        if (index < 0 || size_t(index) >= m_items.size())
            throw ScriptError(InvalidProcedureCall);
        return m_items[size_t(index)];
    }

    std::u16string typeName() const override { return std::u16string(m_typeName); }
    std::optional<std::vector<Value>> elements() override { return m_items; }

private:
    std::vector<Value> m_items;
    std::u16string_view m_typeName;
};

class MatchObject final : public ScriptObject {
public:
    enum Member : int32_t { ValueMember = defaultMemberId, FirstIndex, Length, SubMatches };

    MatchObject(std::u16string_view subject, const RegexPattern::Spans& spans, size_t groupCount)
        : m_value(Value::string(subject.substr(spans.begin(), spans.end() - spans.begin())))
        , m_firstIndex(int32_t(spans.begin()))
    {
        std::vector<Value> groups;
        groups.reserve(groupCount);
        for (size_t group = 1; group <= groupCount; ++group) {
            // A group that took no part in the match is Empty.
            groups.push_back(spans.took(group) ? Value::string(subject.substr(spans.begin(group), spans.end(group) - spans.begin(group)))
                                               : Value());
        }
        m_subMatches = std::make_shared<ItemCollection>(std::move(groups), u"ISubMatches");
    }

    std::optional<int32_t> memberId(std::u16string_view name) override
    {
        static constexpr NativeMember members[] = { { u"value", ValueMember }, { u"firstindex", FirstIndex },
            { u"length", Length }, { u"submatches", SubMatches } };
        return findNativeMember(members, name);
    }

    Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) override
    {
        if (flags & (InvokePut | InvokePutReference))
            throw ScriptError(ObjectDoesNotSupportMember);
        switch (member) {
        case ValueMember:
            return applyExtraArguments(m_value, arguments);
        case FirstIndex:
            return applyExtraArguments(Value::longInteger(m_firstIndex), arguments);
        case Length:
            return applyExtraArguments(Value::longInteger(int32_t(m_value.text().size())), arguments);
        case SubMatches:
            return applyExtraArguments(Value::object(m_subMatches), arguments);
        default:
            throw ScriptError(ObjectDoesNotSupportMember);
        }
    }

    std::u16string typeName() const override { return u"IMatch2"; }

private:
    Value m_value;
    int32_t m_firstIndex;
    std::shared_ptr<ItemCollection> m_subMatches;
};

enum Member : int32_t { Pattern = 1, IgnoreCase, Global, Multiline, Test, Execute, Replace };

constexpr NativeMember s_members[] = {
    { u"pattern", Pattern },
    { u"ignorecase", IgnoreCase },
    { u"global", Global },
    { u"multiline", Multiline },
    { u"test", Test },
    { u"execute", Execute },
    { u"replace", Replace },
};

// The subject of a method: any value as its text (Null is refused).
std::u16string subjectText(const Value& argument) { return toText(argument.deref()); }

} // namespace

Value applyExtraArguments(const Value& value, std::span<Value> arguments)
{
    if (arguments.empty())
        return value;
    if (!value.isObject())
        throw ScriptError(WrongNumberOfArguments);
    if (value.isNothing())
        throw ScriptError(ObjectVariableNotSet);
    auto object = value.sharedObject();
    return object->invoke(defaultMemberId, InvokeGet | InvokeMethod, arguments);
}

RegExpObject::RegExpObject(const ScriptLimits& limits)
    : m_maximumTextLength(limits.maximumTextLength)
    , m_maximumMatches(limits.maximumArrayElements)
{
}

std::optional<int32_t> RegExpObject::memberId(std::u16string_view name) { return findNativeMember(s_members, name); }

const RegexPattern& RegExpObject::compiled()
{
    if (!m_compiled)
        m_compiled = std::make_unique<RegexPattern>(m_pattern, RegexOptions { m_ignoreCase, m_multiline });
    return *m_compiled;
}

void RegExpObject::setProperty(int32_t member, const Value& value)
{
    switch (member) {
    case Pattern:
        m_pattern = toText(value);
        break;
    case IgnoreCase:
        m_ignoreCase = toBoolean(value);
        break;
    case Global:
        m_global = toBoolean(value);
        return; // the compiled pattern does not depend on it
    case Multiline:
        m_multiline = toBoolean(value);
        break;
    default:
        throw ScriptError(ObjectDoesNotSupportMember);
    }
    m_compiled.reset();
}

Value RegExpObject::invoke(int32_t member, uint16_t flags, std::span<Value> arguments)
{
    bool put = (flags & (InvokePut | InvokePutReference)) != 0;
    if (member >= Pattern && member <= Multiline) {
        if (put) {
            if (arguments.size() != 1)
                throw ScriptError(WrongNumberOfArguments);
            setProperty(member, primitive(arguments.back()));
            return {};
        }
        switch (member) {
        case Pattern:
            return applyExtraArguments(Value::string(m_pattern), arguments);
        case IgnoreCase:
            return applyExtraArguments(Value::boolean(m_ignoreCase), arguments);
        case Global:
            return applyExtraArguments(Value::boolean(m_global), arguments);
        default:
            return applyExtraArguments(Value::boolean(m_multiline), arguments);
        }
    }
    if (put)
        throw ScriptError(ObjectDoesNotSupportMember);
    switch (member) {
    case Test:
        if (arguments.size() != 1)
            throw ScriptError(WrongNumberOfArguments, u"Test");
        return Value::boolean(test(subjectText(arguments[0])));
    case Execute:
        if (arguments.size() != 1)
            throw ScriptError(WrongNumberOfArguments, u"Execute");
        return execute(subjectText(arguments[0]));
    case Replace:
        if (arguments.size() != 2)
            throw ScriptError(WrongNumberOfArguments, u"Replace");
        return Value::string(replace(subjectText(arguments[0]), arguments[1].deref()));
    default:
        throw ScriptError(ObjectDoesNotSupportMember);
    }
}

bool RegExpObject::test(std::u16string_view subject)
{
    RegexPattern::Spans spans;
    return compiled().match(subject, 0, spans);
}

Value RegExpObject::execute(std::u16string_view subject)
{
    const RegexPattern& pattern = compiled();
    RegexPattern::Spans spans;
    std::vector<Value> matches;
    size_t start = 0;
    while (start <= subject.size() && pattern.match(subject, start, spans)) {
        if (matches.size() >= m_maximumMatches)
            throw ScriptError(OutOfMemory);
        matches.push_back(Value::object(std::make_shared<MatchObject>(subject, spans, pattern.groupCount())));
        if (!m_global)
            break;
        // After an empty match the search goes on one unit further.
        start = spans.end() == spans.begin() ? spans.end() + 1 : spans.end();
    }
    return Value::object(std::make_shared<ItemCollection>(std::move(matches), u"IMatchCollection2"));
}

std::u16string RegExpObject::replace(std::u16string_view subject, const Value& replacement)
{
    const RegexPattern& pattern = compiled();
    const bool callback = replacement.isObject();
    if (callback && replacement.isNothing())
        throw ScriptError(ObjectVariableNotSet);
    // A replacement that is not text is turned into text as a method argument is: a Boolean
    // as its number (True gives "-1").
    const Value plain = callback ? Value() : primitive(replacement);
    const std::u16string text = callback ? std::u16string()
        : plain.type() == VarType::Boolean ? std::u16string(plain.booleanBits() ? u"-1" : u"0")
                                           : toText(plain);
    std::u16string result;
    RegexPattern::Spans spans;
    size_t copied = 0;
    size_t start = 0;
    while (start <= subject.size() && pattern.match(subject, start, spans)) {
        result.append(subject.substr(copied, spans.begin() - copied));
        if (callback) {
            // The function gets the match, each submatch, the match's position and the text.
            std::vector<Value> arguments;
            arguments.push_back(Value::string(subject.substr(spans.begin(), spans.end() - spans.begin())));
            for (size_t group = 1; group <= pattern.groupCount(); ++group) {
                arguments.push_back(spans.took(group)
                        ? Value::string(subject.substr(spans.begin(group), spans.end(group) - spans.begin(group)))
                        : Value());
            }
            arguments.push_back(Value::longInteger(int32_t(spans.begin())));
            arguments.push_back(Value::string(subject));
            Value answer = replacement.objectPointer()->invoke(defaultMemberId, InvokeMethod | InvokeGet, arguments);
            result += toText(primitive(answer));
        } else {
            expandReplacement(text, subject, spans, pattern.groupCount(), result);
        }
        if (result.size() > m_maximumTextLength)
            throw ScriptError(OutOfStringSpace);
        copied = spans.end();
        if (!m_global)
            break;
        start = spans.end() == spans.begin() ? spans.end() + 1 : spans.end();
    }
    result.append(subject.substr(std::min(copied, subject.size())));
    if (result.size() > m_maximumTextLength)
        throw ScriptError(OutOfStringSpace);
    return result;
}

void expandReplacement(std::u16string_view replacement, std::u16string_view subject, const RegexPattern::Spans& spans,
    size_t groupCount, std::u16string& out)
{
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    auto appendGroup = [&](size_t group) {
        if (spans.took(group))
            out.append(subject.substr(spans.begin(group), spans.end(group) - spans.begin(group)));
    };
    for (size_t index = 0; index < replacement.size(); ++index) {
        char16_t c = replacement[index];
        if (c != u'$' || index + 1 >= replacement.size()) {
            out.push_back(c);
            continue;
        }
        char16_t next = replacement[index + 1];
        switch (next) {
        case u'$':
            out.push_back(u'$');
            ++index;
            continue;
        case u'&':
            appendGroup(0);
            ++index;
            continue;
        case u'`':
            out.append(subject.substr(0, spans.begin()));
            ++index;
            continue;
        case u'\'':
            out.append(subject.substr(spans.end()));
            ++index;
            continue;
        default:
            break;
        }
        if (isDigit(next)) {
            // Two digits when the pattern has that many groups, else one; $0 and a group the
            // pattern lacks stay as written.
            size_t one = size_t(next - u'0');
            if (index + 2 < replacement.size() && isDigit(replacement[index + 2])) {
                size_t two = one * 10 + size_t(replacement[index + 2] - u'0');
                if (two >= 1 && two <= groupCount) {
                    appendGroup(two);
                    index += 2;
                    continue;
                }
            }
            if (one >= 1 && one <= groupCount) {
                appendGroup(one);
                ++index;
                continue;
            }
        }
        out.push_back(c);
    }
}

} // namespace plat::script
