// The signal, the unknown placeholder and the four basic value kinds: registration, values,
// texts, text forms for drivers, and round trips through text object files.
#include "core/ObjectFile.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"
#include "tokens/TokenText.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vn;

namespace {

TEST(BasicTokensTest, RegisteredInOrderWithDisplayTextsAndDefaultClasses)
{
    Ref<TypeSequence> types = getVandrel()->getTokenTypes();
    struct Case {
        const char* type;
        const char* display;
        const char* defaultClass;
    } cases[] = {
        {"StatelessToken", "Signal", "StatelessToken"}, {"UnknownToken", "Unknown", "UnknownToken"},
        {"BooleanToken", "Boolean", "BoolVarTk"},       {"IntegerToken", "Integer", "IntVarTk"},
        {"RealToken", "Real", "RealVarTk"},             {"TextToken", "Text", "TextVarTk"},
    };
    int position = 0;
    for (const Case& each : cases) {
        ++position;
        Str name;
        types->typeNameAt(position, name);
        EXPECT_EQ(name, each.type);
        Ref<TypeRef> entry = types->find(each.type);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->description(), each.display);
        EXPECT_EQ(entry->category(), "");
        ASSERT_NE(entry->propertyType(), nullptr);
        EXPECT_STREQ(entry->propertyType()->name(), each.defaultClass);
    }
    EXPECT_FALSE(findType("BooleanToken")->isConcrete());
    EXPECT_EQ(findType("TextToken")->create(), nullptr);
}

TEST(BasicTokensTest, DefaultTokensHoldTheKindsZeroValues)
{
    Ref<Obj> boolean = createObjOfType("BoolVarTk");
    Ref<Obj> integer = createObjOfType("IntVarTk");
    Ref<Obj> real = createObjOfType("RealVarTk");
    Ref<Obj> text = createObjOfType("TextVarTk");
    EXPECT_FALSE(refCast<BooleanToken>(boolean)->value());
    EXPECT_EQ(refCast<IntegerToken>(integer)->value(), 0);
    EXPECT_EQ(refCast<RealToken>(real)->value(), 0.0f);
    EXPECT_EQ(refCast<TextToken>(text)->value(), "");
    EXPECT_TRUE(refCast<IWritableProperty>(text));
    EXPECT_FALSE(refCast<IWritableProperty>(makeObj<TextTk>(Str("x"))));   // a carrier is read-only
}

TEST(BasicTokensTest, TextsReadAndShown)
{
    struct Case {
        const char* defaultClass;
        const char* input;
        const char* shown;
    } cases[] = {
        {"BoolVarTk", "true", "True"},     {"BoolVarTk", "False", "False"},  {"BoolVarTk", "yes", "False"},
        {"BoolVarTk", "T", "True"},        {"IntVarTk", " -12abc", "-12"},   {"IntVarTk", "4294967297", "1"},
        {"IntVarTk", "x", "0"},            {"RealVarTk", "2.5d1", "25"},     {"RealVarTk", "1e6", "1e+006"},
        {"RealVarTk", "0.1", "0.1"},       {"TextVarTk", " a | b ", " a | b "}, {"TextVarTk", "", ""},
    };
    for (const Case& each : cases) {
        Ref<Obj> made = createObjOfType(each.defaultClass);
        auto* writable = dynamic_cast<IWritableProperty*>(made.get());
        ASSERT_NE(writable, nullptr);
        EXPECT_TRUE(writable->setText(each.input));
        EXPECT_EQ(dynamic_cast<IReadableProperty*>(made.get())->getText(), each.shown)
            << each.defaultClass << " " << each.input;
    }
}

TEST(BasicTokensTest, DriverTextFormsOfEveryBasicKind)
{
    Ref<TypeSequence> types = getVandrel()->getTokenTypes();
    EXPECT_EQ(tokenToText(makeObj<StatelessToken>()), "signal");
    EXPECT_EQ(tokenToText(makeObj<IntTk>(-3)), "-3");
    EXPECT_EQ(tokenToText(makeObj<RealTk>(0.5f)), "0.5");
    EXPECT_EQ(tokenToText(makeObj<BoolTk>(true)), "True");
    EXPECT_EQ(tokenToText(Ref<Token>()), "");
    EXPECT_EQ(tokenToText(makeObj<UnknownToken>()), "UnknownToken");

    Ref<Token> read = tokenFromText(types->find("IntegerToken").get(), "77");
    ASSERT_TRUE(read);
    EXPECT_EQ(refCast<IntegerToken>(read)->value(), 77);
    Ref<Token> signal = tokenFromText(types->find("StatelessToken").get(), "anything");
    EXPECT_TRUE(refCast<StatelessToken>(signal));
    EXPECT_FALSE(tokenFromText(nullptr, "1"));
}

TEST(BasicTokensTest, ValuesRoundTripThroughTextObjectFiles)
{
    struct Case {
        Ref<Obj> token;
        const char* text;
    } cases[] = {
        {makeObj<BoolVarTk>(true), "True"},
        {makeObj<IntVarTk>(-2147483647 - 1), "-2147483648"},
        {makeObj<RealTk>(3.25f), "3.25"},
        {makeObj<TextVarTk>(Str("two words")), "two words"},
    };
    for (const Case& each : cases) {
        std::stringstream file;
        saveObj(each.token, file);
        Ref<Obj> loaded = loadObj(file);
        ASSERT_TRUE(loaded) << file.str();
        EXPECT_EQ(loaded->getType(), each.token->getType());
        EXPECT_EQ(dynamic_cast<IReadableProperty*>(loaded.get())->getText(), each.text);
    }
}

TEST(BasicTokensTest, EveryEmissionOfASignalIsANewObject)
{
    Ref<TypeRef> signal = getVandrel()->findTokenType("StatelessToken");
    Ref<Obj> first(signal->propertyType()->create());
    Ref<Obj> second(signal->propertyType()->create());
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(refCast<Token>(first));
}

} // namespace
