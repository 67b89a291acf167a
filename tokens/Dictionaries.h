// Dictionaries: translations of keys into images. The token of the kind is itself the
// dictionary. The dictionary text form is its lines (appendLines); a MapDico writes
//   ? <SP><TAB>"default image"      first, when the default image is not empty
//   key <SP><TAB>"image"            one line per entry, in entry order
// and dicoFromTextSeq reads such lines back. As a token text the lines are joined like a
// sequence: "[" lines joined by " | " "]".
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Token.h"
#include "tokens/Property.h"
#include "tokens/Sequences.h"
#include "tokens/TextForm.h"

#include <iosfwd>

namespace vn {

class IDictionary : public virtual Obj {
public:
    virtual bool translate(const Str& key, Str& result) = 0;
    virtual bool backTranslate(const Str& image, Str& result) = 0;
    virtual bool hasKey(const Str& key) = 0;
    // Each line a new last element.
    virtual void appendLines(ITextSeq& lines) = 0;
};

class DicoToken : public Token, public IDictionary, public ITokenTextForm {
    VN_ABSTRACT_OBJ(DicoToken)
    // The lines in brackets.
    Str getTextForm() const override;
    // Reads bracketed lines into the token's dictionary; refused by tokens that cannot.
    bool setTextForm(const Str&) override { return false; }
};

class MapElt : public virtual Obj {
    VN_OBJ(MapElt)
    VN_ATOM(Str, srcStr);
    VN_ATOM(Str, imgStr);
    MapElt() = default;
    MapElt(const Str& key, const Str& image) : srcStr(key), imgStr(image) {}
};

class MapDico : public DicoToken {
    VN_OBJ(MapDico)
    VN_LINKS(MapElt, elts);
    VN_ATOM(Str, defaultImg);

    // A new entry when no entry has the key (true); else nothing changes (false).
    bool add(const Str& key, const Str& image);
    void setDefaultImg(const Str& text) { defaultImg = text; }
    // The image of the key; else the default image when not empty; else "" for an empty
    // key; else "[" key "]". Always true.
    bool translate(const Str& key, Str& result) override;
    // The key of the first entry with that image; "" and false when none.
    bool backTranslate(const Str& image, Str& result) override;
    bool hasKey(const Str& key) override;
    void appendLines(ITextSeq& lines) override;
    // Same default image and the same entries in the same order.
    bool equals(const MapDico& other) const;
};

// Every text translates to itself.
class NullDico : public DicoToken, public IReadableProperty {
    VN_OBJ(NullDico)
    NullDico() = default;
    bool translate(const Str& key, Str& result) override;
    bool backTranslate(const Str& image, Str& result) override;
    bool hasKey(const Str&) override { return true; }
    void appendLines(ITextSeq& lines) override { lines.append(Str("NullDico")); }
    Str getText() const override { return Str("NullDico"); }
};

// The default dictionary token: the dictionary of the text object file named by fileName
// (resolved against the base path), loaded on first use and retried while none is held. Its
// file form holds only fileName. Without a dictionary: translate gives the key itself,
// backTranslate leaves the result and answers false, hasKey is false, no lines.
class DicoVarTk : public DicoToken, public IReadableProperty, public IWritableProperty {
    VN_OBJ(DicoVarTk)
    VN_ATOM(Str, fileName);
    VN_LINK(IDictionary, dico);
    DicoVarTk() = default;

    bool followReferences() const override { return false; }
    bool translate(const Str& key, Str& result) override;
    bool backTranslate(const Str& image, Str& result) override;
    bool hasKey(const Str& key) override;
    void appendLines(ITextSeq& lines) override;
    // The property is the file name; setting it drops the dictionary held.
    Str getText() const override { return fileName.get(); }
    bool setText(const Str& text) override;
    // Bracketed dictionary lines become the dictionary held (the file name is cleared); any
    // other text is taken as the file name.
    bool setTextForm(const Str& text) override;
    // The dictionary held, loading it when needed; empty when none.
    Ref<IDictionary> getDictionary();
};

// A new MapDico from dictionary lines (TABs count as spaces; the key runs to the first space;
// the image lies between the next two double quotes; key "?" sets the default image; lines
// with an empty key are skipped; a repeated key keeps its first image). An empty sequence
// reference raises ConcreteUndefinedExcep.
Ref<MapDico> dicoFromTextSeq(const Ref<TextSequence>& lines);
// The lines of any dictionary, and a dictionary from bracketed lines (empty when unbracketed).
Ref<TextSequence> dicoLines(IDictionary& dictionary);
Ref<MapDico> dicoFromText(const Str& text);
// The dictionary a text object file holds: its main object when that is an IDictionary.
Ref<IDictionary> readDicoFile(std::istream& in);

} // namespace vn
