#include "tokens/BasicTokens.h"

#include "core/TypeRegistry.h"
#include "core/ValueText.h"

namespace vn {

Str BoolTk::getText() const { return boolToText(val.get()); }

bool BoolVarTk::setText(const Str& text)
{
    val = textToBool(text);
    return true;
}

Str IntTk::getText() const { return intToText(val.get()); }

bool IntVarTk::setText(const Str& text)
{
    val = textToLong(text);
    return true;
}

Str RealTk::getText() const { return floatToText(val.get()); }

bool RealVarTk::setText(const Str& text)
{
    val = float(textToReal(text));
    return true;
}

bool TextVarTk::setText(const Str& text)
{
    val = text;
    return true;
}

namespace {

// The token types in registration order: name record, display text, default token class.
struct TokenTypeRow {
    Type* type;
    const char* display;
    Type* defaultClass;
};

struct BasicTokenRegistration {
    BasicTokenRegistration()
    {
        const TokenTypeRow rows[] = {
            {StatelessToken::LocalType::instance(), "Signal", StatelessToken::LocalType::instance()},
            {UnknownToken::LocalType::instance(), "Unknown", UnknownToken::LocalType::instance()},
            {BooleanToken::LocalType::instance(), "Boolean", BoolVarTk::LocalType::instance()},
            {IntegerToken::LocalType::instance(), "Integer", IntVarTk::LocalType::instance()},
            {RealToken::LocalType::instance(), "Real", RealVarTk::LocalType::instance()},
            {TextToken::LocalType::instance(), "Text", TextVarTk::LocalType::instance()},
        };
        Ref<TypeSequence> tokenTypes = TypeCatalogue::instance().getTokenTypes();
        for (const TokenTypeRow& row : rows)
            TypeRegistrar(nullptr, tokenTypes, row.type, Str(), Str(row.display), row.defaultClass, -1, -1);
    }
};

const BasicTokenRegistration s_basicTokenRegistration;

} // namespace

} // namespace vn
