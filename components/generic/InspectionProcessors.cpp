#include "components/generic/InspectionProcessors.h"

#include "components/generic/GenericSupport.h"
#include "tokens/DumpObject.h"
#include "tokens/SequenceTokens.h"

namespace vn {

Dumper::Dumper(const Ref<TypeRef>& tokenType)
{
    declareInput<&Dumper::onVal>(val, requireTokenType(tokenType));
    declareOutput(lst, "TextSeqToken");
}

// A new sequence and a new token for every token dumped; what no receiver keeps is collected.
void Dumper::onVal(Ref<Token> token) { lst->emit(makeObj<TextSeqTk>(dumpObject(Ref<Obj>(token.get())))); }

Spy::Spy(const Ref<TypeRef>& tokenType) : MultiLineEditPro(true)
{
    declareInput<&Spy::show>(val, requireTokenType(tokenType));
}

void Spy::show(Ref<Token> token)
{
    showLines(dumpObject(Ref<Obj>(token.get())));
}

} // namespace vn
