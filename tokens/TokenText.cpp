#include "tokens/TokenText.h"

#include "tokens/BasicTokens.h"
#include "tokens/TextForm.h"

namespace vn {

Str tokenToText(const Ref<Token>& token)
{
    if (!token)
        return Str();
    if (auto* form = dynamic_cast<ITokenTextForm*>(token.get()))
        return form->getTextForm();
    if (auto* readable = dynamic_cast<IReadableProperty*>(token.get()))
        return readable->getText();
    if (dynamic_cast<StatelessToken*>(token.get()))
        return Str("signal");
    return Str(token->getType()->name());
}

Ref<Token> tokenFromText(const TypeRef* tokenType, const Str& text)
{
    Type* defaultClass = tokenType ? tokenType->propertyType() : nullptr;
    if (!defaultClass)
        return Ref<Token>();
    Ref<Obj> object(defaultClass->create());
    Ref<Token> token = refCast<Token>(object);
    if (!token)
        return Ref<Token>();
    if (auto* form = dynamic_cast<ITokenTextForm*>(token.get())) {
        if (!form->setTextForm(text))
            return Ref<Token>();
    } else if (auto* writable = dynamic_cast<IWritableProperty*>(token.get())) {
        if (!writable->setText(text))
            return Ref<Token>();
    }
    return token;
}

} // namespace vn
