// The typed classes of the generic kinds: every palette row (category, type name, description)
// in palette order, and every class made by name with its ports, flows, token types and the
// class of each input's default token. Both tables below are written out by hand, kind by kind,
// not generated from the family's own registration tables, so a changed row there fails here.
#include "GenericTestSupport.h"

#include "components/PaletteGolden.h"
#include "core/Exceptions.h"

#include <map>

using namespace generic_test;

namespace {

// The type words in the registration orders the kinds use.
const std::vector<std::string> s_mainOrder = {
    "Boolean",   "Integer",    "Real",       "Text",        "Color",       "Dico",          "Font",
    "MonoPic",   "ColorPic",   "BorderStyle", "ButtonStyle", "ListBoxStyle", "TabStripStyle", "Positioner",
    "Range",     "Regions",    "Size",       "TextSeq",     "BoolSeq",     "KbdKey",        "LabelStyle",
    "EditStyle", "WidgetLook", "Skin",       "ActiveX",     "Universe",    "TovObj"};
const std::vector<std::string> s_styleFirstOrder = {
    "Boolean",   "Integer",  "Real",     "Text",    "BorderStyle", "ButtonStyle", "ListBoxStyle",
    "TabStripStyle", "Color", "Dico",    "EditStyle", "Font",      "LabelStyle",  "MonoPic",
    "ColorPic",  "Positioner", "Range",  "Regions", "Size",        "TextSeq",     "BoolSeq",
    "KbdKey",    "WidgetLook", "Skin",   "ActiveX", "Universe",    "TovObj"};
// Dumpers and spies: no picture types.
const std::vector<std::string> s_inspectionOrder = {
    "Boolean",   "Integer",  "Real",     "Text",    "BorderStyle", "ButtonStyle", "ListBoxStyle",
    "TabStripStyle", "Color", "Dico",    "EditStyle", "Font",      "LabelStyle",  "Positioner",
    "Range",     "Regions",  "Size",     "TextSeq", "BoolSeq",     "KbdKey",      "WidgetLook",
    "Skin",      "ActiveX",  "Universe", "TovObj"};
// Writers and readers: no picture types.
const std::vector<std::string> s_fileOrder = {
    "Boolean",  "Integer",   "Real",      "Text",       "Color",      "Dico",    "Font",
    "BorderStyle", "ButtonStyle", "ListBoxStyle", "TabStripStyle", "Positioner", "Range", "Regions",
    "Size",     "TextSeq",   "BoolSeq",   "KbdKey",     "LabelStyle", "EditStyle", "WidgetLook",
    "Skin",     "ActiveX",   "Universe",  "TovObj"};

std::vector<std::string> withSignal(std::vector<std::string> words)
{
    words.insert(words.begin(), "Signal");
    return words;
}

// One port: "in" or "out", its name, "data" or "event", and its token type ("T" for the
// class's own).
struct PortSpec {
    const char* direction;
    const char* name;
    const char* flow;
    const char* tokenType;
};

struct KindSpec {
    const char* word;
    const char* category;
    const char* description;
    std::vector<std::string> types;
    std::vector<PortSpec> ports;   // inputs in order, then outputs in order
};

const std::vector<KindSpec>& kinds()
{
    static const std::vector<KindSpec> s_kinds = {
        {"Switch", "Switches <T>", "Event Flow Switches", withSignal(s_styleFirstOrder),
         {{"in", "a", "event", "T"}, {"in", "on", "data", "BooleanToken"}, {"out", "res", "event", "T"}}},
        {"Mux", "Data Muxes <T>", "Binary Multiplexer", s_mainOrder,
         {{"in", "a", "data", "T"}, {"in", "b", "data", "T"}, {"in", "sel", "data", "BooleanToken"},
          {"out", "res", "data", "T"}}},
        {"EvMux", "Event Muxes <T>", "Binary Multiplexer", withSignal(s_mainOrder),
         {{"in", "a", "event", "T"}, {"in", "b", "event", "T"}, {"in", "sel", "data", "BooleanToken"},
          {"out", "res", "event", "T"}}},
        {"Relay", "Relays <T>", "Data Flow Relay", s_styleFirstOrder,
         {{"in", "src", "data", "T"}, {"out", "val", "data", "T"}}},
        {"EvRelay", "EvRelays <T>", "Event Flow Relay", s_styleFirstOrder,
         {{"in", "src", "event", "T"}, {"out", "val", "event", "T"}}},
        {"Sampler", "Samplers <T>", "Sample and Hold", s_mainOrder,
         {{"in", "val", "data", "T"}, {"in", "clk", "event", "StatelessToken"}, {"out", "smp", "data", "T"}}},
        {"Signaler", "Signalers <T>", "Typed Event => Pure Signal", s_mainOrder,
         {{"in", "ev", "event", "T"}, {"out", "sig", "event", "StatelessToken"}}},
        {"Holder", "Holders  <T>", "Event => Data (Coupler)", s_mainOrder,
         {{"in", "set", "event", "T"}, {"out", "val", "data", "T"}}},
        {"EvMaker", "Event Makers <T>", "Typed Event Maker", s_mainOrder,
         {{"in", "val", "data", "T"}, {"in", "send", "event", "StatelessToken"}, {"out", "ev", "event", "T"}}},
        {"Watcher", "Watchers <T>", "Data => Event (Coupler)", s_mainOrder,
         {{"in", "val", "data", "T"}, {"out", "newVal", "event", "T"}}},
        {"Dumper", "Dumpers <T>", "Dumper (ZDK format)", s_inspectionOrder,
         {{"in", "val", "event", "T"}, {"out", "lst", "event", "TextSeqToken"}}},
        {"Spy", "Spies <T>", "Spy (ZDK format)", s_inspectionOrder,
         {{"in", "hintId", "data", "TextToken"}, {"in", "look", "data", "WidgetLookToken"},
          {"in", "style", "data", "EditStyleToken"}, {"in", "val", "data", "T"}}},
        {"Writer", "Writers <T>", "=> File", s_fileOrder,
         {{"in", "val", "data", "T"}, {"in", "fileName", "event", "TextToken"}}},
        {"Reader", "Readers <T>", "File =>", s_fileOrder,
         {{"in", "fileName", "event", "TextToken"}, {"out", "val", "event", "T"}}},
    };
    return s_kinds;
}

// Type word -> the token type its classes carry, and the class of that type's default token.
struct TokenTypeSpec {
    const char* tokenType;
    const char* defaultClass;
};

const std::map<std::string, TokenTypeSpec> s_tokenTypes = {
    {"Signal", {"StatelessToken", "StatelessToken"}},
    {"Boolean", {"BooleanToken", "BoolVarTk"}},
    {"Integer", {"IntegerToken", "IntVarTk"}},
    {"Real", {"RealToken", "RealVarTk"}},
    {"Text", {"TextToken", "TextVarTk"}},
    {"Color", {"ColorToken", "ColorVarTk"}},
    {"Dico", {"DicoToken", "DicoVarTk"}},
    {"Font", {"FontToken", "FontVarTk"}},
    {"MonoPic", {"MonoPicToken", "NullMonoPicToken"}},
    {"ColorPic", {"ColorPicToken", "ColorPicVarTk"}},
    {"BorderStyle", {"BorderStyleToken", "BorderStyleVarTk"}},
    {"ButtonStyle", {"ButtonStyleToken", "ButtonStyleDefaultTk"}},
    {"ListBoxStyle", {"ListBoxStyleToken", "ListBoxStyleDefaultTk"}},
    {"TabStripStyle", {"TabStripStyleToken", "TabStripStyleDefaultTk"}},
    {"Positioner", {"PositionerToken", "PositionerVarTk"}},
    {"Range", {"RangeToken", "RangeVarTk"}},
    {"Regions", {"RegionsToken", "RegionsVarTk"}},
    {"Size", {"SizeToken", "SizeVarTk"}},
    {"TextSeq", {"TextSeqToken", "NullTextSeqTk"}},
    {"BoolSeq", {"BooleanSeqToken", "NullBoolSeqTk"}},
    {"KbdKey", {"KbdKeyToken", "KbdKeyVarTk"}},
    {"LabelStyle", {"LabelStyleToken", "LabelStyleDefaultTk"}},
    {"EditStyle", {"EditStyleToken", "EditStyleDefaultTk"}},
    {"WidgetLook", {"WidgetLookToken", "WidgetLookDefaultTk"}},
    {"Skin", {"SkinToken", "SkinDefaultTk"}},
    {"ActiveX", {"ActiveXToken", "NullActiveX"}},
    {"Universe", {"UniverseToken", "NullUni"}},
    {"TovObj", {"ObjectToken", "NullObj"}},
};

std::string defaultClassOf(const std::string& tokenType)
{
    for (const auto& [word, spec] : s_tokenTypes)
        if (tokenType == spec.tokenType)
            return spec.defaultClass;
    return "?";
}

std::string className(const std::string& typeWord, const KindSpec& kind)
{
    if (typeWord == "Signal" && std::string(kind.word) == "EvMux")
        return "SignalMux";
    return typeWord + kind.word;
}

TEST(GenericPalette, EveryTypedClassInPaletteOrder)
{
    std::vector<std::string> names;   // keeps the row texts alive
    std::vector<component_test::GoldenRow> golden;
    for (const KindSpec& kind : kinds())
        for (const std::string& word : kind.types)
            names.push_back(className(word, kind));
    size_t at = 0;
    for (const KindSpec& kind : kinds())
        for (size_t index = 0; index < kind.types.size(); ++index)
            golden.push_back({kind.category, names[at++].c_str(), kind.description});
    ASSERT_EQ(golden.size(), 372u);
    component_test::expectPaletteBlock(golden);
}

TEST(GenericPalette, ClassCountsPerKind)
{
    std::map<std::string, int> perCategory;
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    for (TypeRef* entry : palette->elts)
        ++perCategory[entry->category().c_str()];
    const std::pair<const char*, int> expected[] = {
        {"Switches <T>", 28}, {"Data Muxes <T>", 27}, {"Event Muxes <T>", 28}, {"Relays <T>", 27},
        {"EvRelays <T>", 27}, {"Samplers <T>", 27},   {"Signalers <T>", 27},
        {"Holders  <T>", 28},   // and the panoramic picture holder
        {"Event Makers <T>", 27}, {"Watchers <T>", 27}, {"Dumpers <T>", 25},   {"Spies <T>", 25},
        {"Writers <T>", 25},  {"Readers <T>", 27},   // and the colour and panoramic picture readers
    };
    for (const auto& [category, count] : expected)
        EXPECT_EQ(perCategory[category], count) << category;
    EXPECT_EQ(perCategory["Holders <T>"], 0) << "one blank names another category";
}

std::string describePort(Port& port, bool input)
{
    return std::string(input ? "in " : "out ") + port.getName().c_str() + " " +
           (port.isDataFlow() ? "data " : "event ") + port.getTokenType()->typeName().c_str();
}

TEST(GenericPalette, EveryClassMadeByNameWithItsPortsAndDefaultTokens)
{
    int made = 0;
    for (const KindSpec& kind : kinds()) {
        for (const std::string& word : kind.types) {
            const std::string name = className(word, kind);
            const TokenTypeSpec& own = s_tokenTypes.at(word);
            Ref<Processor> processor = getVandrel()->createProcessor(Str(name.c_str()), plat::WindowHandle());
            ASSERT_TRUE(processor) << name;
            EXPECT_FALSE(processor->isDummy()) << name;
            EXPECT_STREQ(processor->getType()->name(), name.c_str());
            EXPECT_EQ(processor->getType(), findType(name.c_str())) << name;

            std::vector<std::string> expected;
            std::vector<std::string> found;
            for (const PortSpec& spec : kind.ports) {
                const char* type = std::string(spec.tokenType) == "T" ? own.tokenType : spec.tokenType;
                expected.push_back(std::string(spec.direction) + " " + spec.name + " " + spec.flow + " " + type);
            }
            for (InputPort* input : processor->inputs)
                found.push_back(describePort(*input, true));
            for (OutputPort* output : processor->outputs) {
                found.push_back(describePort(*output, false));
                EXPECT_TRUE(output->isSharable()) << name;
            }
            EXPECT_EQ(found, expected) << name;

            // Every input holds a fresh token of its token type's default class.
            for (InputPort* input : processor->inputs) {
                Ref<Token> token = input->getDefaultToken();
                ASSERT_TRUE(token) << name << " " << input->getName().c_str();
                EXPECT_EQ(token->getType()->name(), defaultClassOf(input->getTokenType()->typeName().c_str()))
                    << name << " " << input->getName().c_str();
            }
            processor->disconnectAll();
            ++made;
        }
    }
    EXPECT_EQ(made, 372);
}

TEST(GenericPalette, TwoObjectsOfOneClassAreIndependentAndRingedInCreationOrder)
{
    Type* type = findType("IntegerHolder");
    ASSERT_TRUE(type);
    Ref<Processor> first = getVandrel()->createProcessor(Str("IntegerHolder"), plat::WindowHandle());
    Ref<Processor> second = getVandrel()->createProcessor(Str("IntegerHolder"), plat::WindowHandle());
    ASSERT_NE(first.get(), second.get());
    EXPECT_NE(first->findInput(Str("set")).get(), second->findInput(Str("set")).get());
    EXPECT_NE(first->findInput(Str("set"))->getDefaultToken().get(), second->findInput(Str("set"))->getDefaultToken().get());
    const int firstAt = type->indexOfInstance(first.get());
    EXPECT_GT(firstAt, 0);
    EXPECT_EQ(type->indexOfInstance(second.get()), firstAt + 1);
    EXPECT_EQ(type->instanceAt(firstAt + 1), static_cast<Obj*>(second.get()));
}

TEST(GenericPalette, TheBasesAreNoRegisteredTypes)
{
    for (const char* base : {"Switch", "BinaryMux", "BinaryEvMux", "Relay", "EvRelay", "SamplerProcessor", "Signaler",
                             "Holder", "EvMaker", "Watcher", "Dumper", "Spy", "Writer", "Reader", "SignalEvMux",
                             "SignalRelay", "SignalHolder", "MonoPicDumper"}) {
        EXPECT_FALSE(getVandrel()->plugObjTypes()->find(Str(base))) << base;
        Ref<Processor> made = getVandrel()->createProcessor(Str(base), plat::WindowHandle());
        ASSERT_TRUE(made) << base;
        EXPECT_TRUE(made->isDummy()) << base;
    }
}

// Ports are joined only when their token types are the same: the typed classes of one kind do
// not connect across types, nor across flows.
TEST(GenericPalette, ConnectionsNeedTheSameTokenTypeAndFlow)
{
    GenericNetwork network;
    Ref<Processor> booleanRelay = network.add("BooleanEvRelay");
    Ref<Processor> integerRelay = network.add("IntegerEvRelay");
    Ref<Processor> textRelay = network.add("TextEvRelay");
    Ref<Processor> textSignaler = network.add("TextSignaler");
    Ref<Processor> textSampler = network.add("TextSampler");
    Ref<Processor> fontSampler = network.add("FontSampler");
    Ref<Processor> fontSignaler = network.add("FontSignaler");
    Ref<Processor> seqSampler = network.add("TextSeqSampler");
    auto joins = [](const Ref<Processor>& from, const char* output, const Ref<Processor>& to, const char* input) {
        return bool(connectPorts(from->findOutput(Str(output)), to->findInput(Str(input))));
    };
    EXPECT_FALSE(joins(booleanRelay, "val", integerRelay, "src"));
    EXPECT_FALSE(joins(textSampler, "smp", seqSampler, "val"));
    EXPECT_FALSE(joins(textRelay, "val", textSampler, "val")) << "event to data";
    EXPECT_TRUE(joins(textRelay, "val", textSignaler, "ev"));
    EXPECT_TRUE(joins(textSignaler, "sig", fontSampler, "clk")) << "signals join whatever the families";
    EXPECT_TRUE(joins(fontSignaler, "sig", textSampler, "clk"));
}

} // namespace
