#include "components/quantities/QuantityTokens.h"

#include "core/TypeRegistry.h"

namespace vn {

namespace {

// The two token types, with their display texts and variable forms, after the value kinds of
// the token layer.
struct QuantityTokenTypesRegistration {
    QuantityTokenTypesRegistration()
    {
        Ref<TypeSequence> tokenTypes = TypeCatalogue::instance().getTokenTypes();
        TypeRegistrar(nullptr, tokenTypes, QuantityToken::LocalType::instance(), Str(), Str("Quantity"),
                      QuantityVarTk::LocalType::instance(), -1, -1);
        TypeRegistrar(nullptr, tokenTypes, UnitToken::LocalType::instance(), Str(), Str("Unit"),
                      UnitVarTk::LocalType::instance(), -1, -1);
    }
};

const QuantityTokenTypesRegistration s_quantityTokenTypesRegistration;

} // namespace

} // namespace vn
