// The typed classes of the generic kinds, made from the table of token types and the table of
// kinds, and their palette rows: kind after kind, each kind's types in its own order.
#include "components/generic/GenericProcessors.h"

#include "core/PaletteRows.h"
#include "core/Vandrel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vn {

namespace {

enum Kind : int {
    SwitchKind, MuxKind, EvMuxKind, RelayKind, EvRelayKind, SamplerKind, SignalerKind,
    HolderKind, EvMakerKind, WatcherKind, DumperKind, SpyKind, WriterKind, ReaderKind,
    kindCount
};

// One token type: its word in the class names, the name it is registered under, its place in
// each kind's palette order (0: the kind has no class of it), and the comparison of its
// watcher (none: every token differs).
struct TokenTypeRow {
    const char* word;
    const char* tokenTypeName;
    unsigned char place[kindCount];
    TokenComparison watcherComparison = nullptr;
};

// Switch Mux EvMux Relay EvRelay Sampler Signaler Holder EvMaker Watcher Dumper Spy Writer Reader
const TokenTypeRow s_tokenTypes[] = {
    {"Signal", "StatelessToken", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Boolean", "BooleanToken", {2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, booleansDiffer},
    {"Integer", "IntegerToken", {3, 2, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, integersDiffer},
    {"Real", "RealToken", {4, 3, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, realsDiffer},
    {"Text", "TextToken", {5, 4, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, textsDiffer},
    {"Color", "ColorToken", {10, 5, 6, 9, 9, 5, 5, 5, 5, 5, 9, 9, 5, 5}, colorsDiffer},
    {"Dico", "DicoToken", {11, 6, 7, 10, 10, 6, 6, 6, 6, 6, 10, 10, 6, 6}},
    {"Font", "FontToken", {13, 7, 8, 12, 12, 7, 7, 7, 7, 7, 12, 12, 7, 7}},
    {"MonoPic", "MonoPicToken", {15, 8, 9, 14, 14, 8, 8, 8, 8, 8, 0, 0, 0, 0}},
    {"ColorPic", "ColorPicToken", {16, 9, 10, 15, 15, 9, 9, 9, 9, 9, 0, 0, 0, 0}},
    {"BorderStyle", "BorderStyleToken", {6, 10, 11, 5, 5, 10, 10, 10, 10, 10, 5, 5, 8, 8}},
    {"ButtonStyle", "ButtonStyleToken", {7, 11, 12, 6, 6, 11, 11, 11, 11, 11, 6, 6, 9, 9}},
    {"ListBoxStyle", "ListBoxStyleToken", {8, 12, 13, 7, 7, 12, 12, 12, 12, 12, 7, 7, 10, 10}},
    {"TabStripStyle", "TabStripStyleToken", {9, 13, 14, 8, 8, 13, 13, 13, 13, 13, 8, 8, 11, 11}},
    {"Positioner", "PositionerToken", {17, 14, 15, 16, 16, 14, 14, 14, 14, 14, 14, 14, 12, 12}},
    {"Range", "RangeToken", {18, 15, 16, 17, 17, 15, 15, 15, 15, 15, 15, 15, 13, 13}},
    {"Regions", "RegionsToken", {19, 16, 17, 18, 18, 16, 16, 16, 16, 16, 16, 16, 14, 14}},
    {"Size", "SizeToken", {20, 17, 18, 19, 19, 17, 17, 17, 17, 17, 17, 17, 15, 15}},
    {"TextSeq", "TextSeqToken", {21, 18, 19, 20, 20, 18, 18, 18, 18, 18, 18, 18, 16, 16}},
    {"BoolSeq", "BooleanSeqToken", {22, 19, 20, 21, 21, 19, 19, 19, 19, 19, 19, 19, 17, 17}},
    {"KbdKey", "KbdKeyToken", {23, 20, 21, 22, 22, 20, 20, 20, 20, 20, 20, 20, 18, 18}},
    {"LabelStyle", "LabelStyleToken", {14, 21, 22, 13, 13, 21, 21, 21, 21, 21, 13, 13, 19, 19}},
    {"EditStyle", "EditStyleToken", {12, 22, 23, 11, 11, 22, 22, 22, 22, 22, 11, 11, 20, 20}},
    {"WidgetLook", "WidgetLookToken", {24, 23, 24, 23, 23, 23, 23, 23, 23, 23, 21, 21, 21, 21}},
    {"Skin", "SkinToken", {25, 24, 25, 24, 24, 24, 24, 24, 24, 24, 22, 22, 22, 22}},
    {"ActiveX", "ActiveXToken", {26, 25, 26, 25, 25, 25, 25, 25, 25, 25, 23, 23, 23, 23}},
    {"Universe", "UniverseToken", {27, 26, 27, 26, 26, 26, 26, 26, 26, 26, 24, 24, 24, 24}},
    {"TovObj", "ObjectToken", {28, 27, 28, 27, 27, 27, 27, 27, 27, 27, 25, 25, 25, 25}},
};

class TypedClassType;

// Makes a new object of the typed class: the kind's base built with the token type.
using MakeTyped = Obj* (*)(TypedClassType* record, const Ref<TypeRef>& tokenType);

struct KindRow {
    const char* word;
    const char* category;
    const char* description;
    MakeTyped make;
};

// A typed object: the kind's base, answering the record of its typed class.
template <class Base>
class Typed final : public Base {
public:
    template <class... Extra>
    Typed(Type* record, const Ref<TypeRef>& tokenType, Extra... extra) : Base(tokenType, extra...), m_record(record)
    {
    }
    Type* getType() const override { return m_record; }

private:
    Type* m_record;
};

// The class name's text, made before the record registers under it.
struct ClassNameText {
    std::string text;
};

class TypedClassType final : private ClassNameText, public ConcreteType {
public:
    TypedClassType(std::string name, const TokenTypeRow& tokenType, const KindRow& kind)
        : ClassNameText{std::move(name)}, ConcreteType(ClassNameText::text.c_str()), m_tokenType(tokenType),
          m_kind(kind)
    {
    }

    bool isConcrete() const override { return true; }
    const TokenTypeRow& tokenType() const { return m_tokenType; }

    // The token type is looked up anew for every object.
    Obj* create() override
    {
        Obj* object = m_kind.make(this, getVandrel()->findTokenType(Str(m_tokenType.tokenTypeName)));
        Obj::endConstruction(object);
        addInstance(object);
        return object;
    }

private:
    const TokenTypeRow& m_tokenType;
    const KindRow& m_kind;
};

template <class Base>
Obj* makeTyped(TypedClassType* record, const Ref<TypeRef>& tokenType)
{
    return new Typed<Base>(record, tokenType);
}

Obj* makeWatcher(TypedClassType* record, const Ref<TypeRef>& tokenType)
{
    if (TokenComparison comparison = record->tokenType().watcherComparison)
        return new Typed<ValueWatcher>(record, tokenType, comparison);
    return new Typed<Watcher>(record, tokenType);
}

// In the order of Kind.
const KindRow s_kinds[kindCount] = {
    {"Switch", "Switches <T>", "Event Flow Switches", makeTyped<Switch>},
    {"Mux", "Data Muxes <T>", "Binary Multiplexer", makeTyped<BinaryMux>},
    {"EvMux", "Event Muxes <T>", "Binary Multiplexer", makeTyped<BinaryEvMux>},
    {"Relay", "Relays <T>", "Data Flow Relay", makeTyped<Relay>},
    {"EvRelay", "EvRelays <T>", "Event Flow Relay", makeTyped<EvRelay>},
    {"Sampler", "Samplers <T>", "Sample and Hold", makeTyped<SamplerProcessor>},
    {"Signaler", "Signalers <T>", "Typed Event => Pure Signal", makeTyped<Signaler>},
    {"Holder", "Holders  <T>", "Event => Data (Coupler)", makeTyped<Holder>},   // two blanks
    {"EvMaker", "Event Makers <T>", "Typed Event Maker", makeTyped<EvMaker>},
    {"Watcher", "Watchers <T>", "Data => Event (Coupler)", makeWatcher},
    {"Dumper", "Dumpers <T>", "Dumper (ZDK format)", makeTyped<Dumper>},
    {"Spy", "Spies <T>", "Spy (ZDK format)", makeTyped<Spy>},
    {"Writer", "Writers <T>", "=> File", makeTyped<Writer>},
    {"Reader", "Readers <T>", "File =>", makeTyped<Reader>},
};

std::string typedClassName(const TokenTypeRow& tokenType, int kind)
{
    // The one name outside the rule: the event multiplexer of signals has no "Ev".
    if (kind == EvMuxKind && std::string(tokenType.word) == "Signal")
        return "SignalMux";
    return std::string(tokenType.word) + s_kinds[kind].word;
}

// Every record is made at start-up, so that every class is known by name before any control
// loads; the records live as long as the process.
struct TypedClassRegistration {
    TypedClassRegistration()
    {
        std::vector<PaletteRow> rows;
        for (int kind = 0; kind < kindCount; ++kind) {
            std::vector<const TokenTypeRow*> served;
            for (const TokenTypeRow& tokenType : s_tokenTypes)
                if (tokenType.place[kind])
                    served.push_back(&tokenType);
            std::sort(served.begin(), served.end(),
                      [kind](const TokenTypeRow* x, const TokenTypeRow* y) { return x->place[kind] < y->place[kind]; });
            for (const TokenTypeRow* tokenType : served) {
                auto* record = new TypedClassType(typedClassName(*tokenType, kind), *tokenType, s_kinds[kind]);
                rows.push_back(PaletteRow{record, s_kinds[kind].category, s_kinds[kind].description});
            }
        }
        registerPaletteRows(PaletteFamily::Generic, rows);
    }
};

const TypedClassRegistration s_registration;

} // namespace

} // namespace vn
