#include "tokens/Dictionaries.h"

#include "core/ObjectFile.h"
#include "tokens/SequenceTokens.h"
#include "tokens/StoredFile.h"

#include <string>
#include <unordered_set>

namespace vn {

Ref<TextSequence> dicoLines(IDictionary& dictionary)
{
    Ref<TextSequence> lines = makeObj<TextSequence>();
    dictionary.appendLines(*lines);
    return lines;
}

Str DicoToken::getTextForm() const { return textSeqToText(dicoLines(*const_cast<DicoToken*>(this))); }

bool MapDico::add(const Str& key, const Str& image)
{
    if (hasKey(key))
        return false;
    elts.append(makeObj<MapElt>(key, image));
    return true;
}

bool MapDico::translate(const Str& key, Str& result)
{
    for (MapElt* element : elts)
        if (element->srcStr.get() == key) {
            result = element->imgStr.get();
            return true;
        }
    if (!defaultImg.get().isEmpty())
        result = defaultImg.get();
    else if (key.isEmpty())
        result = Str();
    else
        result = Str("[") + key + Str("]");
    return true;
}

bool MapDico::backTranslate(const Str& image, Str& result)
{
    for (MapElt* element : elts)
        if (element->imgStr.get() == image) {
            result = element->srcStr.get();
            return true;
        }
    result = Str();
    return false;
}

bool MapDico::hasKey(const Str& key)
{
    for (MapElt* element : elts)
        if (element->srcStr.get() == key)
            return true;
    return false;
}

void MapDico::appendLines(ITextSeq& lines)
{
    if (!defaultImg.get().isEmpty())
        lines.append(Str("? \t\"") + defaultImg.get() + Str("\""));
    for (MapElt* element : elts)
        lines.append(element->srcStr.get() + Str(" \t\"") + element->imgStr.get() + Str("\""));
}

bool MapDico::equals(const MapDico& other) const
{
    if (defaultImg.get() != other.defaultImg.get() || elts.size() != other.elts.size())
        return false;
    auto theirs = other.elts.begin();
    for (MapElt* element : elts) {
        if (element->srcStr.get() != (*theirs)->srcStr.get() || element->imgStr.get() != (*theirs)->imgStr.get())
            return false;
        ++theirs;
    }
    return true;
}

bool NullDico::translate(const Str& key, Str& result)
{
    result = key;
    return true;
}

bool NullDico::backTranslate(const Str& image, Str& result)
{
    result = image;
    return true;
}

Ref<MapDico> dicoFromTextSeq(const Ref<TextSequence>& lines)
{
    TextSequence* sequence = lines.supplierOrThrow();
    Ref<MapDico> dictionary = makeObj<MapDico>();
    // The keys taken so far: a repeated key keeps its first image, as MapDico::add does, without
    // a scan of the entries for every line.
    std::unordered_set<std::string> keys;
    for (TextElt* element : sequence->elts) {
        Str rest = element->str.get();
        rest.replace(Str("\t"), Str(" "));
        Str key = rest.split(' ');
        rest.split('"');
        Str image = rest.split('"');
        if (key.isEmpty())
            continue;
        if (key == "?")
            dictionary->setDefaultImg(image);
        else if (keys.insert(key.c_str()).second)
            dictionary->elts.append(makeObj<MapElt>(key, image));
    }
    return dictionary;
}

Ref<MapDico> dicoFromText(const Str& text)
{
    Ref<TextSequence> lines = textSeqFromText(text);
    return lines ? dicoFromTextSeq(lines) : Ref<MapDico>();
}

Ref<IDictionary> readDicoFile(std::istream& in)
{
    Ref<Obj> main = loadObj(in);
    return refCast<IDictionary>(main);
}

bool DicoVarTk::setText(const Str& text)
{
    fileName = text;
    dico.release();
    return true;
}

bool DicoVarTk::setTextForm(const Str& text)
{
    Ref<MapDico> read = dicoFromText(text);
    if (!read)
        return setText(text);
    fileName = Str();
    dico = Ref<IDictionary>(read.get());
    return true;
}

Ref<IDictionary> DicoVarTk::getDictionary()
{
    if (!dico && !fileName.get().isEmpty()) {
        Ref<IDictionary> read = refCast<IDictionary>(loadStoredObjectFile(fileName.get()));
        // A file naming another dictionary file could chain without end: take only
        // dictionaries that hold their entries.
        if (read && !dynamic_cast<DicoVarTk*>(read.get()))
            dico = read;
    }
    return Ref<IDictionary>(dico.get());
}

bool DicoVarTk::translate(const Str& key, Str& result)
{
    if (Ref<IDictionary> held = getDictionary())
        return held->translate(key, result);
    result = key;
    return true;
}

bool DicoVarTk::backTranslate(const Str& image, Str& result)
{
    if (Ref<IDictionary> held = getDictionary())
        return held->backTranslate(image, result);
    return false;
}

bool DicoVarTk::hasKey(const Str& key)
{
    Ref<IDictionary> held = getDictionary();
    return held && held->hasKey(key);
}

void DicoVarTk::appendLines(ITextSeq& lines)
{
    if (Ref<IDictionary> held = getDictionary())
        held->appendLines(lines);
}

} // namespace vn
