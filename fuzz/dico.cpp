// Reads arbitrary bytes as a dictionary file (a text object file whose main object is a
// dictionary), and as dictionary lines; every dictionary read must write lines that read back
// into an equal dictionary when its keys and images are plain.
#include "tokens/Dictionaries.h"
#include "tokens/SequenceTokens.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

using namespace vn;

namespace {

bool isPlain(const Str& text, bool key)
{
    for (const char* c = text.c_str(); *c; ++c)
        if (*c == '"' || *c == '\t' || (key && *c == ' '))
            return false;
    return true;
}

// Lines written by a MapDico read back into an equal dictionary when no key holds a space, a
// TAB or a quote, no key is "?" or empty or repeated (a file may list one entry twice), and no
// image holds a quote or a TAB.
void checkRoundTrip(MapDico& dico)
{
    std::set<std::string> keys;
    for (MapElt* element : dico.elts)
        if (!keys.insert(element->srcStr.get().c_str()).second)
            return;
    for (MapElt* element : dico.elts)
        if (element->srcStr.get().isEmpty() || element->srcStr.get() == "?" || !isPlain(element->srcStr.get(), true) ||
            !isPlain(element->imgStr.get(), false))
            return;
    if (!isPlain(dico.defaultImg.get(), false))
        return;
    Ref<MapDico> back = dicoFromTextSeq(dicoLines(dico));
    if (!back->equals(dico))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_quietLog = (setenv("VN_FATAL_LOG", "/dev/null", 0), true);
    (void)s_quietLog;
    std::string bytes(reinterpret_cast<const char*>(data), size);

    std::istringstream in(bytes);
    if (Ref<IDictionary> dico = readDicoFile(in)) {
        Str result;
        dico->translate(Str("key"), result);
        dico->backTranslate(Str("image"), result);
        dico->hasKey(Str(""));
        Ref<TextSequence> lines = dicoLines(*dico);
        if (auto* map = dynamic_cast<MapDico*>(dico.get()))
            checkRoundTrip(*map);
    }

    // The same bytes as dictionary lines, one per line, and as a bracketed token text.
    Ref<TextSequence> lines = makeObj<TextSequence>();
    std::istringstream text(bytes);
    std::string line;
    while (std::getline(text, line))
        lines->append(Str(line.c_str()));
    Ref<MapDico> read = dicoFromTextSeq(lines);
    checkRoundTrip(*read);
    if (Ref<MapDico> fromText = dicoFromText(Str(bytes.c_str())))
        checkRoundTrip(*fromText);
    return 0;
}
