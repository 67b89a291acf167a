#include "ScriptCaseRunner.h"

#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

namespace plat::script::testing {

namespace {

// "Bag", the host object the cases can use: a default property Value, an indexed Item, a
// count, Add, Self (itself), Make (a new bag), and its items for For Each.
class Bag : public ScriptObject {
public:
    enum Member : int32_t { ValueMember = 0, ItemMember, CountMember, AddMember, SelfMember, MakeMember };

    std::optional<int32_t> memberId(std::u16string_view name) override
    {
        static const std::pair<std::u16string_view, Member> names[] = { { u"value", ValueMember }, { u"item", ItemMember },
            { u"count", CountMember }, { u"add", AddMember }, { u"self", SelfMember }, { u"make", MakeMember } };
        for (const auto& [text, member] : names) {
            if (equalsFolded(text, name))
                return member;
        }
        return std::nullopt;
    }

    Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) override
    {
        bool put = (flags & (InvokePut | InvokePutReference)) != 0;
        switch (member) {
        case ValueMember:
            if (put)
                m_value = arguments.back().deref();
            return put ? Value() : m_value;
        case ItemMember: {
            if (arguments.empty())
                throw ScriptError(WrongNumberOfArguments);
            int32_t index = toLong(arguments[0]);
            if (index < 0 || size_t(index) >= m_items.size())
                throw ScriptError(SubscriptOutOfRange);
            if (put)
                m_items[size_t(index)] = arguments.back().deref();
            return put ? Value() : m_items[size_t(index)];
        }
        case CountMember:
            return Value::longInteger(int32_t(m_items.size()));
        case AddMember:
            if (arguments.size() != 1)
                throw ScriptError(WrongNumberOfArguments);
            m_items.push_back(arguments[0].deref());
            return {};
        case SelfMember:
            return Value::object(self.lock());
        case MakeMember: {
            auto made = std::make_shared<Bag>();
            made->self = made;
            return Value::object(made);
        }
        default:
            throw ScriptError(ObjectDoesNotSupportMember);
        }
    }

    std::u16string typeName() const override { return u"Bag"; }
    std::optional<std::vector<Value>> elements() override { return m_items; }

    std::weak_ptr<Bag> self;

private:
    Value m_value;
    std::vector<Value> m_items;
};

class RecordingHost : public InterpreterHost {
public:
    RecordingHost()
    {
        m_bag = std::make_shared<Bag>();
        m_bag->self = m_bag;
    }
    std::optional<ExternalName> findName(std::u16string_view name) override
    {
        if (equalsFolded(name, u"Bag"))
            return ExternalName { m_bag, std::nullopt };
        return std::nullopt;
    }
    std::shared_ptr<Bag> m_bag;

    int32_t showMessage(std::u16string_view text, int32_t, std::u16string_view) override
    {
        lines.push_back(toUtf8(text));
        return 1;
    }
    std::optional<std::u16string> askInput(std::u16string_view, std::u16string_view, std::u16string_view defaultText) override
    {
        return std::u16string(defaultText) + u"!";
    }
    void reportError(const ScriptError& error) override { lines.push_back("reported " + std::to_string(error.number())); }
    std::vector<std::string> lines;
};

} // namespace

namespace {

// A case's texts: the lines before the first "' text: NAME" line, then one text for each such
// line, named by it.
struct CaseText {
    std::string name;
    std::string source;
};

std::vector<CaseText> caseTexts(const std::string& source)
{
    const std::string marker = "' text: ";
    std::vector<CaseText> texts(1);
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        end = end == std::string::npos ? source.size() : end + 1;
        std::string line = source.substr(start, end - start);
        if (line.rfind(marker, 0) == 0) {
            std::string name = line.substr(marker.size());
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.pop_back();
            texts.push_back({ name, {} });
        } else {
            texts.back().source += line;
        }
        start = end;
    }
    return texts;
}

// " of NAME" for a named text's mark (its index plus one), nothing for the first text's.
std::string ofText(const std::vector<CaseText>& texts, uint64_t context)
{
    if (context == 0 || context > texts.size() || texts[context - 1].name.empty())
        return {};
    return " of " + texts[context - 1].name;
}

} // namespace

std::vector<std::string> runScriptCase(const std::string& source, uint64_t maximumStatements)
{
    RecordingHost host;
    {
        Interpreter interpreter(&host);
        ScriptLimits limits;
        limits.maximumStatements = maximumStatements;
        interpreter.setLimits(limits);
        const std::vector<CaseText> texts = caseTexts(source);
        for (size_t index = 0; index < texts.size(); ++index) {
            auto module = Interpreter::compile(toUtf16(texts[index].source), 0, index + 1);
            if (!module->errors.empty()) {
                const auto& first = module->errors.front();
                host.lines.push_back("compile error " + std::to_string(first.number) + " line " + std::to_string(first.position.line)
                    + " col " + std::to_string(first.position.column) + ofText(texts, index + 1)
                    + (first.description.empty() ? "" : ": " + toUtf8(first.description)));
                continue;
            }
            try {
                interpreter.run(*module);
            } catch (const ScriptError& error) {
                std::string line = "error " + std::to_string(error.number()) + " line " + std::to_string(error.position().line)
                    + ofText(texts, error.sourceContext());
                if (texts.size() > 1)
                    for (const TextPosition& caller : error.callers())
                        line += ", called from line " + std::to_string(caller.position.line) + ofText(texts, caller.context);
                host.lines.push_back(line);
            }
        }
    }
    return host.lines;
}

} // namespace plat::script::testing
