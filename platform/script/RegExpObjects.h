// The language's regular-expression object, made by `New RegExp`: the properties Pattern,
// IgnoreCase, Global and Multiline, and the methods Test, Execute and Replace. Execute answers
// a Matches collection of Match objects (Value, FirstIndex, Length, SubMatches); the
// collections have Count, Item (their default member) and For Each. Positions and lengths
// count the UTF-16 units of the engine's texts. The pattern is compiled on first use after a
// change, so a bad pattern fails where it is used, not where it is set.
#pragma once

#include "platform/script/Interpreter.h"
#include "platform/script/RegexPattern.h"
#include "platform/script/ScriptObject.h"

#include <memory>

namespace plat::script {

class RegExpObject final : public ScriptObject {
public:
    // The interpreter's limits bound the texts and collections the methods make.
    explicit RegExpObject(const ScriptLimits& limits);

    std::optional<int32_t> memberId(std::u16string_view name) override;
    Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) override;
    std::u16string typeName() const override { return u"IRegExp2"; }

    bool test(std::u16string_view subject);
    Value execute(std::u16string_view subject);
    // `replacement` is a text with $ forms, or an object whose default member is called with
    // the match, its submatches, its position and the whole text (a GetRef function).
    std::u16string replace(std::u16string_view subject, const Value& replacement);

private:
    const RegexPattern& compiled();
    void setProperty(int32_t member, const Value& value);

    std::u16string m_pattern;
    bool m_ignoreCase = false;
    bool m_global = false;
    bool m_multiline = false;
    std::unique_ptr<RegexPattern> m_compiled;
    size_t m_maximumTextLength;
    size_t m_maximumMatches;
};

// A replacement text with its $ forms filled in from one match: $1 to $99 (a group, when the
// pattern has that many), $& (the match), $` (the text before it), $' (the text after it), $$.
void expandReplacement(std::u16string_view replacement, std::u16string_view subject, const RegexPattern::Spans& spans,
    size_t groupCount, std::u16string& out);

} // namespace plat::script
