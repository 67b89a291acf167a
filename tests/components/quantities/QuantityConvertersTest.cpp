// The quantity converters through real networks: names looked up and printed, the fallbacks of
// unknown and empty texts, default tokens at link time, the order of QuantityDetails' two
// results, tokens that carry nothing; and the palette rows of "Quantities & Units" with their
// ports.
#include "components/ComponentNetwork.h"
#include "components/PaletteGolden.h"
#include "components/quantities/QuantityTokens.h"

#include "core/Exceptions.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vn;
using component_test::ComponentNetwork;

// Records every token reaching it as a line "input text", and the units it was given.
class QuantityProbe : public StdProcessor {
    VN_OBJ(QuantityProbe)
    VN_DATA_INPUT(text);
    VN_DATA_INPUT(unit);
    VN_DATA_INPUT(quantity);
    VN_DATA_INPUT(names);

    QuantityProbe()
    {
        declareInput<&QuantityProbe::onText>(text, "TextToken");
        declareInput<&QuantityProbe::onUnit>(unit, "UnitToken");
        declareInput<&QuantityProbe::onQuantity>(quantity, "QuantityToken");
        declareInput<&QuantityProbe::onNames>(names, "TextSeqToken");
    }
    void onText(Ref<TextToken> token)
    {
        seen.push_back(std::string("text ") + token->value().c_str());
        texts.push_back(token.get());
    }
    void onUnit(Ref<UnitToken> token)
    {
        seen.push_back(std::string("unit ") + token->getUnit()->getName().c_str());
        units.push_back(token->getUnit().get());
        // What allUnits holds while stdUnit's emission runs.
        if (Ref<OutputPort> peer = watchedList)
            listDuringUnit.push_back(tokenText(peer->getCurrentToken()));
    }
    void onQuantity(Ref<QuantityToken> token) { seen.push_back(std::string("quantity ") + token->getQuantity()->getName().c_str()); }
    void onNames(Ref<TextSeqToken> token) { seen.push_back(std::string("names ") + textSeqToText(token->value()).c_str()); }

    static std::string tokenText(const Ref<Token>& token)
    {
        Ref<TextSeqToken> list = refCast<TextSeqToken>(token);
        return list ? textSeqToText(list->value()).c_str() : "<none>";
    }

    std::vector<std::string> seen;
    std::vector<const Token*> texts;
    std::vector<const IUnit*> units;
    Ref<OutputPort> watchedList;
    std::vector<std::string> listDuringUnit;
};

class QuantityConvertersTest : public ::testing::Test {
protected:
    Ref<QuantityProbe> probe = makeObj<QuantityProbe>();
    ComponentNetwork net;

    void TearDown() override { probe->disconnectAll(); }

    static Ref<Token> text(const char* value) { return makeObj<TextTk>(Str(value)); }
    static Ref<Token> unit(const char* name) { return makeObj<UnitTk>(UnitPool::instance()->findUnit(Str(name))); }
    static Ref<Token> quantity(const char* name)
    {
        return makeObj<QuantityTk>(UnitPool::instance()->findQuantity(Str(name)));
    }
};

TEST_F(QuantityConvertersTest, TextsBecomeUnitsAndBackIgnoringCaseWithNeutralForUnknownNames)
{
    Ref<Processor> toUnit = net.add("TextToUnit");
    Ref<Processor> toText = net.add("UnitToText");
    net.connect(toUnit, "res", toText, "a");
    net.connect(toText, "res", probe, "text");
    const std::pair<const char*, const char*> cases[] = {
        {"METER", "text meter"},        {"Meter", "text meter"},        {"meter", "text meter"},
        {"", "text neutral"},           {"furlong", "text neutral"},    {"km", "text neutral"},
        {" meter", "text neutral"},     {"Kilometer", "text kilometer"}, {"degree fahrenheit", "text degree Fahrenheit"},
    };
    for (const auto& [input, expected] : cases) {
        probe->seen.clear();
        ComponentNetwork::inject(toUnit, "a", text(input));
        EXPECT_EQ(probe->seen, std::vector<std::string>{expected}) << input;
    }
}

TEST_F(QuantityConvertersTest, TextsBecomeQuantitiesAndBackWithPureNumberForUnknownNames)
{
    Ref<Processor> toQuantity = net.add("TextToQuantity");
    Ref<Processor> toText = net.add("QuantityToText");
    net.connect(toQuantity, "res", toText, "a");
    net.connect(toText, "res", probe, "text");
    const std::pair<const char*, const char*> cases[] = {
        {"Length", "text length"}, {"TEMPERATURE", "text temperature"}, {"ThermodynamicTemperature", "text pure number"},
        {"", "text pure number"},  {"lengths", "text pure number"},     {"electric pot. diff.", "text electric pot. diff."},
    };
    for (const auto& [input, expected] : cases) {
        probe->seen.clear();
        ComponentNetwork::inject(toQuantity, "a", text(input));
        EXPECT_EQ(probe->seen, std::vector<std::string>{expected}) << input;
    }
}

TEST_F(QuantityConvertersTest, ASharedUnitNameComesBackAsTheFirstInPoolOrder)
{
    Ref<Processor> toText = net.add("UnitToText");
    Ref<Processor> toUnit = net.add("TextToUnit");
    net.connect(toText, "res", toUnit, "a");
    net.connect(toUnit, "res", probe, "unit");
    Ref<UnitPool> pool = UnitPool::instance();
    const IUnit* standard = pool->units.at(37).get();
    // The energy's "newton meter" goes in; the moment of force's standard unit comes out.
    ComponentNetwork::inject(toText, "a", makeObj<UnitTk>(pool->units.at(84)));
    ComponentNetwork::inject(toText, "a", makeObj<UnitTk>(pool->units.at(37)));
    EXPECT_EQ(probe->units, (std::vector<const IUnit*>{standard, standard}));
}

TEST_F(QuantityConvertersTest, EveryTokenGivesANewResultToken)
{
    Ref<Processor> toText = net.add("UnitToText");
    net.connect(toText, "res", probe, "text");
    Ref<Token> kilometer = unit("kilometer");
    ComponentNetwork::inject(toText, "a", kilometer);
    ComponentNetwork::inject(toText, "a", kilometer);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"text kilometer", "text kilometer"}));
    ASSERT_EQ(probe->texts.size(), 2u);
    EXPECT_NE(probe->texts[0], probe->texts[1]);
    EXPECT_EQ(toText->findOutput(Str("res"))->getCurrentToken().get(), probe->texts[1]);
}

TEST_F(QuantityConvertersTest, DetailsGiveTheStandardUnitFirstThenAllUnitNames)
{
    Ref<Processor> details = net.add("QuantityDetails");
    net.connect(details, "stdUnit", probe, "unit");
    net.connect(details, "allUnits", probe, "names");
    probe->watchedList = details->findOutput(Str("allUnits"));
    ComponentNetwork::inject(details, "val", quantity("pure number"));
    ComponentNetwork::inject(details, "val", quantity("Length"));
    ComponentNetwork::inject(details, "val", quantity("currency"));
    EXPECT_EQ(probe->seen, (std::vector<std::string>{
                               "unit neutral",
                               "names [neutral]",
                               "unit meter",
                               "names [meter | millimeter | centimeter | kilometer | inch]",
                               "unit Swiss francs",
                               "names [Swiss francs]",
                           }));
    // While the standard unit travels, allUnits still holds the previous list.
    EXPECT_EQ(probe->listDuringUnit, (std::vector<std::string>{"<none>", "[neutral]",
                                                              "[meter | millimeter | centimeter | kilometer | inch]"}));
    EXPECT_EQ(probe->units[1], static_cast<IUnit*>(UnitPool::instance()->findQuantity(Str("length"))->getStandardUnit().get()));
}

TEST_F(QuantityConvertersTest, UnconnectedInputsGetTheirDefaultsAtLinkTime)
{
    // An input takes one connection: one probe per converter.
    std::vector<Ref<QuantityProbe>> probes;
    auto watch = [&](const Ref<Processor>& from, const char* output, const char* input) {
        probes.push_back(net.keep(makeObj<QuantityProbe>()));
        net.connect(from, output, probes.back(), input);
    };
    watch(net.add("UnitToText"), "res", "text");
    watch(net.add("QuantityToText"), "res", "text");
    Ref<Processor> textToUnit = net.add("TextToUnit");
    Ref<Processor> textToQuantity = net.add("TextToQuantity");
    watch(textToUnit, "res", "unit");
    watch(textToQuantity, "res", "quantity");
    Ref<Processor> details = net.add("QuantityDetails");
    watch(details, "stdUnit", "unit");
    net.connect(details, "allUnits", probes.back(), "names");
    net.link();
    std::vector<std::string> seen;
    for (const Ref<QuantityProbe>& each : probes)
        seen.insert(seen.end(), each->seen.begin(), each->seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"text neutral", "text pure number", "unit neutral", "quantity pure number",
                                              "unit neutral", "names [neutral]"}));
}

TEST_F(QuantityConvertersTest, TokensCarryingNothingRaiseAndEmitNothing)
{
    struct Case {
        const char* type;
        const char* input;
        Ref<Token> (*make)();
    } cases[] = {
        {"UnitToText", "a", [] { return Ref<Token>(makeObj<UnitTk>().get()); }},
        {"QuantityToText", "a", [] { return Ref<Token>(makeObj<QuantityTk>().get()); }},
        {"QuantityDetails", "val", [] { return Ref<Token>(makeObj<QuantityTk>().get()); }},
    };
    for (const Case& each : cases) {
        Ref<Processor> made = net.add(each.type);
        for (OutputPort* output : made->outputs)
            ASSERT_TRUE(connectPorts(Ref<OutputPort>(output),
                                     probe->findInput(Str(output->tokenType->typeName() == Str("TextToken") ? "text"
                                                           : output->tokenType->typeName() == Str("UnitToken") ? "unit"
                                                                                                             : "names"))));
        EXPECT_THROW(ComponentNetwork::inject(made, each.input, each.make()), ConcreteUndefinedExcep) << each.type;
        // A token of another kind is dropped by the input.
        ComponentNetwork::inject(made, each.input, makeObj<TextTk>(Str("length")));
        EXPECT_TRUE(probe->seen.empty()) << each.type;
        for (OutputPort* output : made->outputs)
            EXPECT_FALSE(output->getCurrentToken()) << each.type;
    }
}

// --- palette and ports ---------------------------------------------------------------------------

TEST(QuantitiesPalette, RowsInPaletteOrderAsOneBlock)
{
    const char* const category = "Quantities & Units";
    const component_test::GoldenRow golden[] = {
        {category, "UnitToText", "Unit => Text"},
        {category, "TextToUnit", "Text => Unit"},
        {category, "UnitDisplay", "Unit Display"},
        {category, "QuantityToText", "Quantity => Text"},
        {category, "TextToQuantity", "Text => Quantity"},
        {category, "QuantityDisplay", "Quantity Display"},
        {category, "QuantityDetails", "Quantity Details"},
        {category, "MeasureDisplay", "Measure Display"},
    };
    component_test::expectPaletteBlock(golden);
}

std::vector<std::string> portNames(Processor& processor)
{
    std::vector<std::string> out;
    for (InputPort* input : processor.inputs)
        out.emplace_back(std::string("in ") + input->getName().c_str() + ":" + input->tokenType->typeName().c_str() + " " +
                         (input->getDefaultToken() ? input->getDefaultToken()->getType()->name() : "-"));
    for (OutputPort* output : processor.outputs)
        out.emplace_back(std::string("out ") + output->getName().c_str() + ":" + output->tokenType->typeName().c_str());
    return out;
}

TEST(QuantitiesPalette, PortsWithTheirTokenTypesAndDefaults)
{
    const std::vector<std::string> displayInputs = {"in hintId:TextToken TextVarTk", "in look:WidgetLookToken WidgetLookDefaultTk",
                                                    "in style:EditStyleToken EditStyleDefaultTk"};
    auto display = [&](std::vector<std::string> own) {
        own.insert(own.begin(), displayInputs.begin(), displayInputs.end());
        return own;
    };
    struct Case {
        const char* type;
        std::vector<std::string> ports;
        bool widget;
    } cases[] = {
        {"UnitToText", {"in a:UnitToken UnitVarTk", "out res:TextToken"}, false},
        {"TextToUnit", {"in a:TextToken TextVarTk", "out res:UnitToken"}, false},
        {"QuantityToText", {"in a:QuantityToken QuantityVarTk", "out res:TextToken"}, false},
        {"TextToQuantity", {"in a:TextToken TextVarTk", "out res:QuantityToken"}, false},
        {"QuantityDetails",
         {"in val:QuantityToken QuantityVarTk", "out stdUnit:UnitToken", "out allUnits:TextSeqToken"}, false},
        {"UnitDisplay", display({"in val:UnitToken UnitVarTk"}), true},
        {"QuantityDisplay", display({"in val:QuantityToken QuantityVarTk"}), true},
        {"MeasureDisplay", display({"in val:RealToken RealVarTk", "in unit:UnitToken UnitVarTk"}), true},
    };
    for (const Case& each : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(each.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << each.type;
        EXPECT_EQ(portNames(*made), each.ports) << each.type;
        EXPECT_EQ(made->isWidget(), each.widget) << each.type;
        for (InputPort* input : made->inputs)
            EXPECT_TRUE(input->isDataFlow()) << each.type;
        for (OutputPort* output : made->outputs)
            EXPECT_TRUE(output->isDataFlow()) << each.type;
        made->disconnectAll();
    }
}

} // namespace
