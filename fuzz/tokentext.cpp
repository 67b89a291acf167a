// Reads arbitrary text as the text form of every registered token type. The first byte picks
// the type, the rest is the text. What a type accepts must show a text that reads back into a
// token showing the same text (infinities and lists aside).
#include "core/Vandrel.h"
#include "tokens/TextForm.h"
#include "tokens/TokenText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_quietLog = (setenv("VN_FATAL_LOG", "/dev/null", 0), true);
    (void)s_quietLog;
    if (size == 0)
        return 0;
    Ref<TypeSequence> types = getVandrel()->getTokenTypes();
    int count = types->size();
    if (count == 0)
        return 0;
    Ref<TypeRef> entry = types->at(1 + data[0] % count);
    // Events by name would outlive the run in the process's handle table: names stay fixed.
    if (entry->typeName() == "EventObjToken")
        return 0;
    Str text(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str());
    Ref<Token> token = tokenFromText(entry.get(), text);
    if (!token)
        return 0;
    Str shown = tokenToText(token);
    // Infinities show as "1.#INF", which reads back as 1: such texts are not stable by design.
    if (std::string(shown.c_str()).find("#IN") != std::string::npos)
        return 0;
    Ref<Token> again = tokenFromText(entry.get(), shown);
    if (!again)
        __builtin_trap();
    // List elements are joined by " | " unescaped, so an element that holds the separator (a
    // dictionary image whose TABs became blanks, say) reads back split: only the other kinds
    // must show the same text again.
    if (!dynamic_cast<ITokenTextForm*>(token.get()) && tokenToText(again) != shown)
        __builtin_trap();
    return 0;
}
